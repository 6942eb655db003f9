/*
 * Lists the machine's private /24 networks by walking getifaddrs, keeping each network once, in
 * the order first met.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <algorithm>

#include "link/network/local_networks.h"

namespace stampa {

std::vector<std::string> OwnPrivateNetworks() {
    std::vector<std::string> networks;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return networks;
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        // Interfaces without an address, and IPv6 or any other family, are skipped.
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        // ntohl turns the network-order address into the host order that PrivateNetworkOf shifts.
        const std::string network = PrivateNetworkOf(ntohl(in->sin_addr.s_addr));
        if (!network.empty() && std::find(networks.begin(), networks.end(), network) == networks.end())
            networks.push_back(network);
    }
    freeifaddrs(list);
    return networks;
}

}  // namespace stampa
