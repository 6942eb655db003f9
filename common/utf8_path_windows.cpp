/*
 * The Windows side of the UTF-8 path rules: paths go through UTF-16 both ways, and files open with
 * _wfopen.
 */
#include "common/utf8_path.h"

#include "common/wide_text.h"

namespace stampa {

std::filesystem::path Utf8Path(std::string_view utf8) {
    return std::filesystem::path(WideFromUtf8(utf8));
}

std::string Utf8Of(const std::filesystem::path& path) {
    return Utf8FromWide(path.native());
}

std::FILE* OpenUtf8File(const std::string& path, const char* mode) {
    return _wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str());
}

}  // namespace stampa
