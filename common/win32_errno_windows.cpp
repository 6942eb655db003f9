/*
 * Folds Win32 error codes into errno values: denial, write protection and sharing conflicts become
 * EACCES, missing files or paths ENOENT, full disks ENOSPC, and every other code EIO.
 */
#include "common/win32_errno.h"

#include <cerrno>

namespace stampa {

int ErrnoOfWin32Error(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_SHARING_VIOLATION:
            return EACCES;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            return ENOENT;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

}  // namespace stampa
