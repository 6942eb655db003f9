#include "common/utf8_path.h"

namespace stampa {

// Linux paths are bytes; Stampa's are UTF-8 as the system's own names are.
std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(std::string(utf8));
}

std::string Utf8Of(const std::filesystem::path& path) {
    return path.native();
}

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

}  // namespace stampa
