/*
 * Formats printf-style text with the catalogue's translation of the format, sizing the string with
 * a first measuring pass.
 */
#include "common/text_format.h"

#include <cstdarg>
#include <cstdio>

#include "common/language.h"

namespace stampa {

std::string FormatText(const char* format, ...) {
    format = Localize(format);  // the catalogue's formats take the same arguments in both languages
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring call consumes `args`, so the copy feeds the second pass.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        // One extra byte for the terminator vsnprintf writes, trimmed off afterwards; a negative
        // length (format error) leaves the text empty.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

}  // namespace stampa
