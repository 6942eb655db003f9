/*
 * Binds Pixmelt once and publishes its two entry points atomically for concurrent readers.
 * ConvertBitmap passes paths through zero-filled 500-byte buffers, using `pixmelt` for the classic
 * methods at a neutral tone and `pixmelt_convert` for everything else. Method names and tone text
 * are converted both ways for the command line and Stampa.ini.
 */
#include "pixmelt/pixmelt_binding.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/library_loader.h"

namespace stampa {
namespace {

// Pixmelt, loaded and bound once at start-up. The entry point is read by
// every session's download worker, so it is published atomically.
struct Binding {
    std::unique_ptr<LoadedLibrary> library;
    std::atomic<PixmeltFunction> entry{nullptr};
    std::atomic<PixmeltConvertFunction> convert{nullptr};
} pixmelt;

}  // namespace

bool BindPixmelt(const std::string& fileName) {
    auto library = LoadedLibrary::Load(fileName);
    if (!library) {
        return false;
    }
    auto entry = reinterpret_cast<PixmeltFunction>(library->Symbol("pixmelt"));
    if (entry == nullptr) {
        return false;
    }
    // May stay null for a library without `pixmelt_convert`. `entry` is stored last, after the
    // library is owned, so a reader that sees a non-null entry also finds the library loaded.
    pixmelt.convert = reinterpret_cast<PixmeltConvertFunction>(library->Symbol("pixmelt_convert"));
    pixmelt.library = std::move(library);
    pixmelt.entry = entry;
    return true;
}

void UnbindPixmelt() {
    // The entry points are cleared before the library is released, so calls that start later see
    // null and return -1.
    pixmelt.entry = nullptr;
    pixmelt.convert = nullptr;
    pixmelt.library.reset();
}

int CallPixmelt(const char* inputPath, char* outputPath, int method, int contrast, int brightness) {
    const PixmeltFunction entry = pixmelt.entry.load();
    if (entry == nullptr) {
        return -1;
    }
    return entry(inputPath, outputPath, method, contrast, brightness);
}

PixmeltConversion ConvertBitmap(const std::string& inputPath, int method, int contrast,
                                int brightness) {
    char input[PIXMELT_OUTPUT_PATH_SIZE] = {};
    char output[PIXMELT_OUTPUT_PATH_SIZE] = {};
    // Copying at most 499 bytes into the zero-filled buffer keeps a terminating zero; a longer
    // path is cut.
    std::strncpy(input, inputPath.c_str(), sizeof input - 1);
    PixmeltConversion conversion;
    conversion.result = CallPixmelt(input, output, method, contrast, brightness);
    // strnlen stops at the buffer's end, so a buffer without a zero still yields at most 500
    // characters.
    conversion.outputPath.assign(output, strnlen(output, sizeof output));
    return conversion;
}

PixmeltConversion ConvertBitmap(const std::string& inputPath, const Conversion& c) {
    // For example, method 2 at tone 0 or 100 goes through `pixmelt`, while method 2 at tone 110,
    // or method 4 at any tone, goes through `pixmelt_convert`.
    const bool classic = c.method >= kPixmeltNone && c.method <= kPixmeltErrorDiff &&
                         (c.tone == PIXMELT_TONE_NONE || c.tone == 0);
    if (classic)
        return ConvertBitmap(inputPath, c.method, c.contrast, c.brightness);
    PixmeltConversion conversion;
    const PixmeltConvertFunction convert = pixmelt.convert.load();
    // The result stays kPixmeltFileError and the path stays empty.
    if (convert == nullptr)
        return conversion;
    char input[PIXMELT_OUTPUT_PATH_SIZE] = {};
    char output[PIXMELT_OUTPUT_PATH_SIZE] = {};
    std::strncpy(input, inputPath.c_str(), sizeof input - 1);
    PixmeltOptions options{};
    // This build's sizeof, which the library compares with PIXMELT_OPTIONS_SIZE_1.
    options.size = sizeof options;
    options.inputPath = input;
    options.outputPath = output;
    options.method = c.method;
    options.contrast = c.contrast;
    options.brightness = c.brightness;
    options.tone = c.tone;
    conversion.result = convert(&options);
    conversion.outputPath.assign(output, strnlen(output, sizeof output));
    return conversion;
}

std::optional<int> MethodByName(const std::string& name) {
    std::string lower;
    // Going through unsigned char keeps tolower defined for bytes above 127; "FS" becomes "fs",
    // giving method 4.
    for (unsigned char c : name)
        lower += static_cast<char>(std::tolower(c));
    for (const MethodName& m : kMethodNames) {
        if (lower == m.name)
            return m.method;
    }
    return std::nullopt;
}

std::string NameOfMethod(int method) {
    for (const MethodName& m : kMethodNames) {
        if (m.method == method)
            return m.name;
    }
    return {};
}

std::optional<int> ToneFromText(const std::string& text) {
    // Read with a '.' whatever the locale says (Stampa.ini and the command line).
    std::size_t from = 0, to = text.size();
    while (from < to && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1])))
        --to;
    double gamma = 0.0;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, gamma);
    if (error != std::errc() || end != text.data() + to || !std::isfinite(gamma))
        return std::nullopt;
    // For example, "0.85" gives 85. The range check uses the gamma itself, so 0.597 is accepted
    // and rounds to 60.
    const long hundredths = std::lround(gamma * 100.0);
    if (gamma < 0.595 || gamma > 1.405)
        return std::nullopt;
    return static_cast<int>(hundredths);
}

std::string ToneText(int tone) {
    char text[16];
    // 110 prints "1.10" and 85 prints "0.85".
    std::snprintf(text, sizeof text, "%d.%02d", tone / 100, tone % 100);
    return text;
}

}  // namespace stampa
