// Pixmelt as the program uses it: libpixmelt.so bound by name at start-up,
// its `pixmelt` entry point called with the caller's 500-byte output buffer
// for the four classic methods, and `pixmelt_convert` for the methods for
// thermal paper and a tone. Qt-free; the pages, the download job and
// stampa-cli all convert through it.
#pragma once

#include <optional>
#include <string>

#include "common/library_loader.h"
#include "pixmelt/pixmelt.h"

namespace stampa {

// "libpixmelt.so" on Linux, "pixmelt.dll" on Windows.
inline const std::string kPixmeltLibraryFile = SharedLibraryFileName("pixmelt");

// Binds the library and its `pixmelt` (and `pixmelt_convert` where the
// library has it); false when the library or `pixmelt` is missing.
bool BindPixmelt(const std::string& fileName = kPixmeltLibraryFile);
void UnbindPixmelt();

// Calls the bound `pixmelt` with the caller's 500-byte output buffer. -1, with
// the buffer untouched, when Pixmelt is not bound.
int CallPixmelt(const char* inputPath, char* outputPath, int method, int contrast, int brightness);

// One conversion of a logo file: Pixmelt's result and the path it gave back
// (empty when it gave none).
struct PixmeltConversion {
    int result = kPixmeltFileError;
    std::string outputPath;
};

// Converts `inputPath` through the 500-byte buffers the entry point expects;
// a path that does not fit the input buffer is cut there, as the program
// always passed it.
PixmeltConversion ConvertBitmap(const std::string& inputPath, int method, int contrast,
                                int brightness);

// How a picture is to be converted: the method (PixmeltMethod), contrast and
// brightness (-100..100) and the tone (a gamma in hundredths, 60..140).
struct Conversion {
    int method = kPixmeltDitherM3;
    int contrast = 0;
    int brightness = 0;
    int tone = PIXMELT_TONE_NONE;
};

// The classic methods at tone 100 through `pixmelt`, as the program always
// converted; the others through `pixmelt_convert` (a file error, with no
// path, where the bound library lacks it).
PixmeltConversion ConvertBitmap(const std::string& inputPath, const Conversion& conversion);

// The names of the methods in stampa-cli and Stampa.ini (Method=): auto, fs,
// atkinson, threshold50, threshold, m3, m4, error, none.
struct MethodName {
    const char* name;
    int method;
};
inline constexpr MethodName kMethodNames[] = {
    {"auto", kPixmeltAuto},           {"fs", kPixmeltFloydSteinberg},
    {"atkinson", kPixmeltAtkinson},   {"threshold50", kPixmeltThreshold50},
    {"threshold", kPixmeltThreshold}, {"m3", kPixmeltDitherM3},
    {"m4", kPixmeltDitherM4},         {"error", kPixmeltErrorDiff},
    {"none", kPixmeltNone},
};
std::optional<int> MethodByName(const std::string& name);  // any case
std::string NameOfMethod(int method);                      // empty for an unknown value

// A tone as written ("1.1", "0.85"): its hundredths; nothing for text that is
// no number or lies outside 0.6..1.4.
std::optional<int> ToneFromText(const std::string& text);
// "1.10": the form ToneFromText reads.
std::string ToneText(int tone);

}  // namespace stampa
