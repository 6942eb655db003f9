// The machine's own IPv4 networks in the private ranges (10/8, 172.16/12,
// 192.168/16), each as the /24 around its address ("192.168.1.0/24"): where
// a printer on the shop's network is looked for by default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stampa {

std::vector<std::string> OwnPrivateNetworks();

// Where a search looks when the machine is on no private network of its own:
// the networks shop routers most often hand out.
inline std::vector<std::string> UsualShopNetworks() {
    return {"192.168.0.0/24", "192.168.1.0/24"};
}

// The /24 of a private address ("192.168.1.0/24"); empty for any other.
std::string PrivateNetworkOf(std::uint32_t address);

}  // namespace stampa
