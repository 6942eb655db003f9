// The user's home folder, where a leading ~ of a folder given on the command
// line points: HOME on Linux, the user profile folder on Windows.
#pragma once

#include <string>

namespace stampa {

// Empty when the system does not say.
std::string HomeFolder();

}  // namespace stampa
