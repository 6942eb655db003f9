/*
 * Tests a host-order IPv4 address against the three private ranges and names its /24.
 */
#include "link/network/local_networks.h"

namespace stampa {

std::string PrivateNetworkOf(std::uint32_t a) {
    const bool isPrivate = (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1) ||
                           (a >> 16) == ((192u << 8) | 168);
    if (!isPrivate)
        return {};
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + ".0/24";
}

}  // namespace stampa
