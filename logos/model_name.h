// A printer model's name names its records in the working folder (MODEL,
// MODEL.nv, MODEL.nv.sent, ...): it must be a name, never a path, and never
// the name of another record of the folder.
#pragma once

#include <string>

namespace stampa {

inline constexpr std::size_t kMaxModelNameBytes = 64;

// The endings of the records kept beside a model's FLASH list, and the
// folder's own files: a model named like one of them would write over it.
inline constexpr const char* kRecordSuffixes[] = {".nv", ".nv.sent", ".nv.auto", ".unknown",
                                                  ".lock"};
inline constexpr const char* kReservedNames[] = {"Stampa.ini", "picture-cache"};

// 1..64 bytes without '/', '\', ':' (a drive or a stream on Windows), "..",
// or control characters; a name of dots alone is no name either. Nor is a
// name equal to Stampa.ini or the picture cache, or ending in a record's
// suffix, compared without case, as Windows names files.
bool ValidModelName(const std::string& name);

}  // namespace stampa
