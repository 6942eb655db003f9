#include <windows.h>

#include <cstdio>

#include "app/console.h"

namespace stampa {

// Streams already redirected (to a file or a pipe) are left as they are.
void AttachToStartingConsole() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN)
        std::freopen("CONOUT$", "w", stdout);
    if (GetFileType(GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN)
        std::freopen("CONOUT$", "w", stderr);
}

}  // namespace stampa
