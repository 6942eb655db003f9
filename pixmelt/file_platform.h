// The platform's part of Pixmelt's file work: paths are UTF-8 (on Windows
// made UTF-16 for the system, never read in the ANSI code page), the input
// opened and its first bytes mapped for reading, a temporary output file of this process created
// afresh, and the temporary moved over the final name, replacing an older file whole. One source
// file per platform, chosen in CMake.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace melt {

// The first `size` bytes of `file` mapped read-only; nullptr when the
// platform does not map (the caller reads the bytes instead).
void* MapForReading(std::FILE* file, std::size_t size);
void Unmap(void* mapping, std::size_t size);

// An id of this process for temporary names.
unsigned long ProcessId();

// Opens `path` for reading bytes; nullptr when it cannot.
std::FILE* OpenForReading(const std::string& path);

// Creates `path`, which must not exist yet, for writing bytes; nullptr when it
// exists or cannot be created.
std::FILE* CreateNewFile(const std::string& path);

// Moves `temporary` to `path`, replacing a file there. False when it cannot.
bool MoveOver(const std::string& temporary, const std::string& path);

// Removes `path` (a temporary left by a failed write).
void RemoveFile(const std::string& path);

}  // namespace melt
