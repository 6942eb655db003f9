#include <cstdlib>
#include <cwchar>

#include "common/home_folder.h"
#include "common/wide_text.h"

namespace stampa {

// Windows names the profile folder; HOME is set by shells that imitate Unix.
std::string HomeFolder() {
    for (const wchar_t* name : {L"USERPROFILE", L"HOME"}) {
        const wchar_t* value = _wgetenv(name);  // a profile named 张三 in full
        if (value != nullptr && *value != L'\0')
            return Utf8FromWide(value);
    }
    return {};
}

}  // namespace stampa
