// Windows: the errno value of the usual reasons a file cannot be written, so
// that the system's words for them come from the C runtime like every other
// reason (ReasonText).
#pragma once

#include <windows.h>

namespace stampa {

int ErrnoOfWin32Error(DWORD error);

}  // namespace stampa
