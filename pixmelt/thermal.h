// The methods made for thermal paper, reached through `pixmelt_convert`:
// Floyd–Steinberg, Atkinson, a fixed threshold at 50 % and Auto, which picks
// between the last and the first by reading the picture's histogram.
//
// They scan the picture from its top row down whatever the file's row order
// (Image24::bottomUp), so a picture gives the same dots stored either way up.
// Each applies contrast and brightness per channel as the four older methods
// do (StretchLevel), then the tone curve to the luminance.
#pragma once

#include <array>
#include <cstdint>

#include "pixmelt/binarize.h"
#include "pixmelt/levels.h"

namespace melt {

// Serpentine (the first row left to right), 7/16 to the next dot, 3/16, 5/16
// and 1/16 to the row below, the error kept as a fraction. A dot is white
// when its value with the error it received, clamped to 0..255, is 128 or more.
void FloydSteinbergMethod(const Image24& in, Image1& out, int contrast, int brightness,
                          const LevelTable& tone);

// Left to right, 1/8 of the error to each of six neighbours (two to the
// right, three below, one two rows below): only 3/4 of the error travels, so
// white stays white and light tints vanish instead of printing as a grey.
void AtkinsonMethod(const Image24& in, Image1& out, int contrast, int brightness,
                    const LevelTable& tone);

// White where the luminance is 128 or more: line art, text, codes.
void Threshold50Method(const Image24& in, Image1& out, int contrast, int brightness,
                       const LevelTable& tone);

// What Auto reads from the luminance histogram: Otsu's split of the picture
// into a dark and a light class, and how much of the picture's variance the
// split explains (1.0 for a picture of exactly two tones, 0.75 for an even
// gradient, less for most photos).
struct ToneReading {
    double separability = 0.0;
    double darkMean = 0.0;
    double lightMean = 0.0;
    double midShare = 0.0;  // of the dots, those neither near black nor near white (65..191)
};
using LumaHistogram = std::array<std::uint64_t, 256>;
ToneReading ReadTones(const LumaHistogram& histogram);

// Nearly two-tone: the split explains at least 85 % of the variance (text,
// QR codes, barcodes and line art, anti-aliased edges and all, read 0.86 and
// more; an even gradient 0.75, photos mostly 0.6 to 0.8), the 50 %
// threshold falls between the classes, so each keeps its side, and at most
// a fifth of the dots are mid-tones (a QR code scaled smoothly has 13 %, text
// 2 %; a flat colour logo on a pastel background, which also splits cleanly,
// has a third: its colours must dither, not turn black or white). A flat
// picture is not two-tone (a grey must dither).
bool LooksTwoTone(const ToneReading& reading);

// The luminances of the picture's dots (of about 512 rows of 2048 dots,
// spread evenly, in a larger one).
LumaHistogram HistogramOf(const Image24& in, int contrast, int brightness, const LevelTable& tone);

// Threshold50Method for a nearly two-tone picture, FloydSteinbergMethod for the others.
void AutoMethod(const Image24& in, Image1& out, int contrast, int brightness,
                const LevelTable& tone);

// Runs method 4..7 (PixmeltMethod); false for any other value.
bool BinarizeThermal(int method, const Image24& in, Image1& out, int contrast, int brightness,
                     const LevelTable& tone);

}  // namespace melt
