#include <windows.h>

#include <shellapi.h>

#include "common/program_arguments.h"
#include "common/wide_text.h"

namespace stampa {

// The UTF-16 command line split by the system's own rules (quotes,
// backslashes), which the C runtime's argv follows too.
std::vector<std::string> SystemArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i)
        words.push_back(Utf8FromWide(wide[i]));
    LocalFree(wide);
    return words;
}

}  // namespace stampa
