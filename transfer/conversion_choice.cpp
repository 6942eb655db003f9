/*
 * Picks a logo's conversion settings. PickedAsBmp reads the picked file's first two bytes for "BM"
 * and falls back to a case-insensitive ".bmp" name check. DefaultMethod takes the command-line
 * method, then the stored setting, then Dither M3 for a BMP or Auto otherwise. ConversionFor adds
 * contrast, brightness and the tone.
 */
#include "transfer/conversion_choice.h"

#include <cctype>
#include <cstdio>

#include "common/utf8_path.h"

namespace stampa {
namespace {

// Compares the last four characters only, lowercased: "LOGO.BMP" gives ".bmp" and matches, while
// "bmp" is too short and fails.
bool NamedBmp(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".bmp";
}

}  // namespace

bool PickedAsBmp(const LogoEntry& logo) {
    // The recorded source wins; the logo's own path is used only when no source was kept.
    const std::string& picked = logo.source.empty() ? logo.path : logo.source;
    if (std::FILE* f = OpenUtf8File(picked, "rb")) {
        unsigned char magic[2] = {};
        const std::size_t got = std::fread(magic, 1, 2, f);
        std::fclose(f);
        // A file shorter than two bytes, or one that cannot be opened, is judged by its name
        // instead.
        if (got == 2)
            return magic[0] == 'B' && magic[1] == 'M';
    }
    return NamedBmp(picked);
}

int DefaultMethod(const LogoStore& store, const LogoEntry& logo) {
    if (store.CommandMethod)
        return *store.CommandMethod;
    if (const int setting = store.MethodSetting; setting != kNoMethodSetting)
        return setting;
    return PickedAsBmp(logo) ? kPixmeltDitherM3 : kPixmeltAuto;
}

Conversion ConversionFor(const LogoStore& store, const LogoEntry& logo, std::optional<int> method,
                         int contrast, int brightness) {
    return {method.value_or(DefaultMethod(store, logo)), contrast, brightness,
            ConversionTone(store)};
}

int ConversionTone(const LogoStore& store) {
    // A command-line tone overrides; otherwise the model's tone is read atomically.
    return store.CommandTone.value_or(store.Tone.load());
}

}  // namespace stampa
