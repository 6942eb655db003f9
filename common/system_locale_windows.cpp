#include <windows.h>

#include "common/system_locale.h"

namespace stampa {

// The Windows display language (Settings › Time & language › Language), not
// the regional format: a Chinese Windows set to show English shows English.
std::string SystemLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH];
    const LCID display = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    const int n = LCIDToLocaleName(display, name, LOCALE_NAME_MAX_LENGTH, 0);
    std::string ascii;
    for (int i = 0; i + 1 < n; ++i) {
        ascii.push_back(static_cast<char>(name[i] < 0x80 ? name[i] : '?'));  // names are ASCII
    }
    return ascii;
}

}  // namespace stampa
