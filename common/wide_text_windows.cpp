/*
 * Converts between UTF-8 and UTF-16 with the Win32 calls in two passes: one measures the output,
 * the other writes into a string of exactly that size.
 */
#include "common/wide_text.h"

#include <windows.h>

#include <climits>

namespace stampa {

std::wstring WideFromUtf8(std::string_view utf8) {
    // The Win32 calls take an int length, so longer input gives an empty result, as empty input
    // does.
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    // A length of 0 means the conversion failed, and the result stays empty.
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(length > 0 ? length : 0, '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace stampa
