#include "logos/picture_import.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include "common/cache_folder.h"

#include "common/atomic_file.h"
#include "common/cache_folder.h"
#include "common/utf8_path.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace stampa {
namespace {

// The whole file, or nothing when it cannot be read or is too large to be a picture.
std::optional<std::vector<unsigned char>> ReadWhole(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(Utf8Path(path), error);
    if (error || size > static_cast<std::uintmax_t>(kMaxPictureFileBytes))
        return std::nullopt;
    std::ifstream in(Utf8Path(path), std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

std::string ContentName(const std::vector<unsigned char>& bytes) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bmp",
                  static_cast<unsigned long long>(XXH3_64bits(bytes.data(), bytes.size())));
    return name;
}

// Reads `path` into `bytes` and names its cache file, named after the
// content, in `outcome.path` (`cannotOpen` when it cannot be read). True when
// the file is to be made: read, and not in the cache yet.
bool ToBeCached(const std::string& path, const std::string& cacheDir, ImportOutcome& outcome,
                std::vector<unsigned char>& bytes) {
    auto read = ReadWhole(path);
    if (!read) {
        outcome.cannotOpen = true;
        return false;
    }
    bytes = std::move(*read);
    const std::filesystem::path cached = Utf8Path(cacheDir) / ContentName(bytes);
    outcome.path = Utf8Of(cached);
    std::error_code error;
    return !std::filesystem::exists(cached, error);
}

}  // namespace

ImportOutcome CopyIntoCache(const std::string& path, const std::string& cacheDir) {
    ImportOutcome outcome;
    std::vector<unsigned char> bytes;
    if (!ToBeCached(path, cacheDir, outcome, bytes))
        return outcome;
    std::error_code error;
    std::filesystem::create_directories(Utf8Path(cacheDir), error);
    outcome.notWritten = !ReplaceFileAtomically(outcome.path, bytes);
    return outcome;
}

std::string PictureCacheFolder(const std::string& startDirectory) {
    return CacheFolderOf(startDirectory);
}

ImportOutcome ImportPicture(const std::string& path, const std::string& cacheDir,
                            const PictureLimits& limits) {
    ImportOutcome outcome;
    std::vector<unsigned char> bytes;
    if (!ToBeCached(path, cacheDir, outcome, bytes))
        return outcome;  // unreadable, or brought in before: the same content, the same file
    DecodedPicture decoded = DecodePicture(bytes, limits);
    outcome.error = decoded.error;
    outcome.claimedWidth = decoded.claimedWidth;
    outcome.claimedHeight = decoded.claimedHeight;
    if (decoded.error != PictureError::None) {
        outcome.path.clear();
        return outcome;
    }
    std::error_code error;
    std::filesystem::create_directories(Utf8Path(cacheDir), error);
    outcome.notWritten = !WriteTrueColorBmp(outcome.path, decoded.picture);
    return outcome;
}

}  // namespace stampa
