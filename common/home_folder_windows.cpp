#include <cstdlib>

#include "common/home_folder.h"

namespace stampa {

// Windows names the profile folder; HOME is set by shells that imitate Unix.
std::string HomeFolder() {
    for (const char* name : {"USERPROFILE", "HOME"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

}  // namespace stampa
