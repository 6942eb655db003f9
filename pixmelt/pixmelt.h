// Pixmelt: turns a 24-bit true-colour BMP file into a 1-bit BMP file a receipt
// printer can store as a logo.
//
// The library exports three things: the C functions `pixmelt` (five
// arguments, the four classic methods) and `pixmelt_convert` (an options
// struct: the methods for thermal paper too, and a tone), and the empty class
// `CPixmelt` (kept for binary compatibility; it does nothing). Stampa binds
// both functions by name at run time.
#pragma once

#include <stdint.h>

#if defined(PIXMELT_BUILDING) && defined(_WIN32)
#define PIXMELT_EXPORT __declspec(dllexport)
#elif defined(PIXMELT_BUILDING)
#define PIXMELT_EXPORT __attribute__((visibility("default")))
#else
#define PIXMELT_EXPORT
#endif

// Binarization methods (the `method` argument).
enum PixmeltMethod {
    kPixmeltNone = -1,      // no conversion: outputPath := inputPath, nothing written
    kPixmeltThreshold = 0,  // "阈值": threshold at the mean luminance
    kPixmeltDitherM3 = 1,   // "Dither M3": ordered dither, 8x8 matrix
    kPixmeltDitherM4 = 2,   // "Dither M4": ordered dither, 16x16 matrix, contrast about the means
    kPixmeltErrorDiff = 3,  // "错误积累": serpentine error diffusion
    // Only through pixmelt_convert (to `pixmelt` they are unknown values,
    // which write an all-black picture as they always did):
    kPixmeltFloydSteinberg = 4,  // serpentine Floyd–Steinberg, the error kept as a fraction
    kPixmeltAtkinson = 5,        // Atkinson: 3/4 of the error spread, white stays white
    kPixmeltThreshold50 = 6,     // white from luminance 128 up: line art, text, codes
    kPixmeltAuto = 7,  // threshold 50 % for a nearly two-tone picture, else Floyd–Steinberg
};

// Results of `pixmelt`.
enum PixmeltResult {
    kPixmeltWritten = 1,         // converted and written (or method -1 on a 24-bit input)
    kPixmeltAlreadyMono = 2,     // the input is 1-bit already; outputPath := inputPath
    kPixmeltFileError = -1,      // cannot open the input, allocate, or write the output
    kPixmeltNotAcceptable = -2,  // not "BM", not 1 or 24 bits, compressed 24-bit, or no pixels
};

// The size of the caller's outputPath buffer.
#define PIXMELT_OUTPUT_PATH_SIZE 500

// The tone: a gamma applied to each luminance before any method, in
// hundredths, from 60 (lighter, for a printer that prints dark) to 140
// (darker). 100, or 0 in a zero-filled struct, changes nothing; white stays
// white and black stays black at every tone.
#define PIXMELT_TONE_LIGHTEST 60
#define PIXMELT_TONE_NONE 100
#define PIXMELT_TONE_DARKEST 140

// The arguments of pixmelt_convert. `size` is sizeof(PixmeltOptions) as the
// caller was built with it: later versions add fields at the end only, and a
// caller's smaller struct means "the fields it knows, the rest left out".
typedef struct PixmeltOptions {
    uint32_t size;
    const char* inputPath;  // as for pixmelt
    char* outputPath;       // as for pixmelt: PIXMELT_OUTPUT_PATH_SIZE bytes, zero-filled
    int32_t method;         // -1..7 (PixmeltMethod)
    int32_t contrast;       // -100..100, 0 leaves the picture as it is
    int32_t brightness;     // -100..100, 0 leaves the picture as it is
    int32_t tone;  // PIXMELT_TONE_*; 0 is PIXMELT_TONE_NONE; outside 60..140 the nearest end
} PixmeltOptions;

// The size of the first version of PixmeltOptions, the least a caller may pass.
#define PIXMELT_OPTIONS_SIZE_1 ((uint32_t)sizeof(PixmeltOptions))

#ifdef __cplusplus
extern "C" {
#endif

// Converts the BMP file inputPath and writes the 1-bit result beside it, named
// as the input without its last four characters followed by "Temp.bmp".
// outputPath is the caller's zero-filled buffer of PIXMELT_OUTPUT_PATH_SIZE
// bytes; it receives the path of the file to use (see PixmeltResult).
// contrast and brightness run from -100 to +100; 0 leaves the image unchanged.
// Both paths are UTF-8 on every system (on Windows not the ANSI code page).
PIXMELT_EXPORT int pixmelt(const char* inputPath, char* outputPath, int method, int contrast,
                           int brightness);

// The same conversion with the options above: methods 0..3 and -1 give
// exactly what `pixmelt` gives at tone 100, 4..7 the methods for thermal
// paper. Results as for `pixmelt`, and besides: -1 for a null `options`, a
// null path, or a `size` below PIXMELT_OPTIONS_SIZE_1 (outputPath untouched);
// -2, with outputPath := inputPath and nothing written, for a method outside
// -1..7.
PIXMELT_EXPORT int pixmelt_convert(const PixmeltOptions* options);

#ifdef __cplusplus
}

class PIXMELT_EXPORT CPixmelt {
  public:
    CPixmelt& operator=(const CPixmelt& other);
};
#endif

// The types of `pixmelt` and `pixmelt_convert`, for binding them by name.
typedef int (*PixmeltFunction)(const char*, char*, int, int, int);
typedef int (*PixmeltConvertFunction)(const PixmeltOptions*);
