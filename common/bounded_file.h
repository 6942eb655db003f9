// Configuration and record files are read only when they are regular files
// of a sane size: a FIFO would hang the reader, /dev/zero (or a link to it)
// would grow it without end.
#pragma once

#include <cstdint>
#include <string>

namespace stampa {

inline constexpr std::uintmax_t kMaxRecordFileBytes = 1u << 20;     // Stampa.ini, the lists
inline constexpr std::uintmax_t kMaxProfilesFileBytes = 16u << 20;  // a printer profiles file

enum class FileCheck { Readable, Missing, NotRegular, TooLarge };

// Whether `path` (links followed) is a regular file of at most `maxBytes`.
FileCheck CheckFileToRead(const std::string& path, std::uintmax_t maxBytes);

// The whole text of a record file that passes the check for `maxBytes`; empty
// for a missing, unreadable or refused one (a record's reader takes empty as none).
std::string ReadRecordText(const std::string& path, std::uintmax_t maxBytes = kMaxRecordFileBytes);

// The check's refusal, naming the file: "Stampa.ini: not a regular file", ...
// Empty for Readable and Missing.
std::string FileCheckRefusal(const std::string& path, FileCheck check, std::uintmax_t maxBytes);

}  // namespace stampa
