/*
 * Reads HOME and gives empty text when it is unset.
 */
#include <cstdlib>

#include "common/home_folder.h"

namespace stampa {

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

}  // namespace stampa
