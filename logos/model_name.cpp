#include "logos/model_name.h"

#include <algorithm>

namespace stampa {

bool ValidModelName(const std::string& name) {
    if (name.empty() || name.size() > kMaxModelNameBytes || name.find("..") != std::string::npos)
        return false;
    const bool onlyDots = name.find_first_not_of('.') == std::string::npos;
    return !onlyDots && std::none_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':';
    });
}

}  // namespace stampa
