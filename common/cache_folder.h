// The working folder's own folder for what the program makes and the
// operator never opens: the pictures brought in and converted, and the
// records' lock files.
#pragma once

#include <string>

namespace stampa {

inline constexpr const char* kCacheFolderName = "picture-cache";

// `folder`'s cache folder (not made).
std::string CacheFolderOf(const std::string& folder);

}  // namespace stampa
