#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "link/network/local_networks.h"

namespace stampa {

// The addresses the machine's own name resolves to: every IPv4 address of its
// adapters that are up.
std::vector<std::string> OwnPrivateNetworks() {
    std::vector<std::string> networks;
    char name[256] = {};
    if (gethostname(name, sizeof name) != 0)
        return networks;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0)
        return networks;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        const std::string network = PrivateNetworkOf(ntohl(in->sin_addr.s_addr));
        if (!network.empty() && std::find(networks.begin(), networks.end(), network) == networks.end())
            networks.push_back(network);
    }
    freeaddrinfo(found);
    return networks;
}

}  // namespace stampa
