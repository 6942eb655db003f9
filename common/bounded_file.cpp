/*
 * Checks that a path leads, after following links, to a regular file no larger than a given limit.
 * It reads such a file whole and turns a failed check into a message naming the file.
 * ReadRecordText calls the check first and returns empty text for anything refused.
 */
#include "common/bounded_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"

namespace stampa {

FileCheck CheckFileToRead(const std::string& path, std::uintmax_t maxBytes) {
    std::error_code error;
    const auto status = std::filesystem::status(Utf8Path(path), error);
    // A failed status() counts as Missing, like a path that does not exist.
    if (error || status.type() == std::filesystem::file_type::not_found)
        return FileCheck::Missing;
    if (status.type() != std::filesystem::file_type::regular)
        return FileCheck::NotRegular;
    const std::uintmax_t size = std::filesystem::file_size(Utf8Path(path), error);
    // A file_size error counts as TooLarge.
    return error || size > maxBytes ? FileCheck::TooLarge : FileCheck::Readable;
}

std::string ReadRecordText(const std::string& path, std::uintmax_t maxBytes) {
    // An empty path returns empty text without touching the filesystem.
    if (path.empty() || CheckFileToRead(path, maxBytes) != FileCheck::Readable)
        return {};
    std::ifstream in(Utf8Path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileCheckRefusal(const std::string& path, FileCheck check, std::uintmax_t maxBytes) {
    if (check == FileCheck::NotRegular)
        return FormatText(msg::kFileNotRegular, path.c_str());
    if (check == FileCheck::TooLarge)
        return FormatText(msg::kFileTooLarge, path.c_str(),
                          static_cast<unsigned long long>(maxBytes >> 20));
    return {};
}

}  // namespace stampa
