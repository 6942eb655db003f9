// Paths are UTF-8 text everywhere in Stampa: names from Qt arrive as QString →
// UTF-8, the command line is read as UTF-8 (ProgramArguments), the stored
// lists' GBK fields are turned into UTF-8 when read. These are the only ways
// from that text to the system's paths and back. On Windows a narrow path would
// be read by the C++ runtime byte by byte (each UTF-8 byte one UTF-16 unit), so
// a Chinese folder would name another folder; here it becomes UTF-16 explicitly.
// Nothing here throws: text that is not UTF-8 gives replacement characters.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace stampa {

std::filesystem::path Utf8Path(std::string_view utf8);
std::string Utf8Of(const std::filesystem::path& path);

// std::fopen for a UTF-8 path (on Windows _wfopen).
std::FILE* OpenUtf8File(const std::string& path, const char* mode);

// Removes a file; true when it is gone (or was never there).
bool RemoveUtf8File(const std::string& path);

// The file name of a UTF-8 path ("a/b/c.bmp" → "c.bmp"), as UTF-8.
std::string Utf8FileName(const std::string& path);

}  // namespace stampa
