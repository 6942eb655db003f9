// Windows: UTF-8 ↔ UTF-16 for the system's wide ("W") functions, which take
// every path and name in full; the narrow ("A") ones would read the ANSI code
// page and lose what it cannot spell.
#pragma once

#include <string>
#include <string_view>

namespace stampa {

std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace stampa
