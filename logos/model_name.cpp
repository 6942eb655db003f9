/*
 * Decides whether a printer model's name can name its record files. It refuses empty or overlong
 * names, names containing "..", names made only of dots, control characters, slashes, backslashes
 * and colons, and names that clash with a reserved file or record suffix regardless of case.
 */
#include "logos/model_name.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace stampa {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Stampa.ini, the picture cache, or a name ending like another model's record.
bool NamesAnotherRecord(const std::string& name) {
    const std::string lower = Lower(name);
    // Both sides are lowered, so "STAMPA.INI" matches "Stampa.ini".
    const bool reserved = std::any_of(std::begin(kReservedNames), std::end(kReservedNames),
                                      [&lower](const char* n) { return lower == Lower(n); });
    return reserved || std::any_of(std::begin(kRecordSuffixes), std::end(kRecordSuffixes),
                                   [&lower](const char* suffix) {
                                       // The name is already lowered and the suffixes are written
                                       // in lower case, so "Model.NV" is caught.
                                       return std::string_view(lower).ends_with(suffix);
                                   });
}

}  // namespace

bool ValidModelName(const std::string& name) {
    if (name.empty() || name.size() > kMaxModelNameBytes || name.find("..") != std::string::npos)
        return false;
    // A lone "." passes the ".." check but is still refused here.
    const bool onlyDots = name.find_first_not_of('.') == std::string::npos;
    return !onlyDots && !NamesAnotherRecord(name) &&
           std::none_of(name.begin(), name.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':';
           });
}

}  // namespace stampa
