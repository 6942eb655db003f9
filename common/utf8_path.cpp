/*
 * Platform-neutral helpers over Utf8Path and Utf8Of; removal uses the error_code overload, so it
 * never throws, and a missing file sets no error and counts as removed.
 */
#include "common/utf8_path.h"

namespace stampa {

bool RemoveUtf8File(const std::string& path) {
    std::error_code error;
    std::filesystem::remove(Utf8Path(path), error);
    return !error;
}

std::string Utf8FileName(const std::string& path) {
    return Utf8Of(Utf8Path(path).filename());
}

}  // namespace stampa
