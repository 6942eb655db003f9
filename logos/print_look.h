// How a 1-bit logo looks printed on thermal paper: every dark dot a round dot
// a little larger than the dot pitch (a thermal head's dots spread into each
// other), dark grey on the paper's off-white. The preview's "按打印效果".
#pragma once

#include "logos/rgb_picture.h"
#include "logos/row_image.h"

namespace stampa {

// The diameter of a printed dot, in dot pitches, for a model kept at `tone`
// (hundredths): 1.3 at 100. The tone was chosen to make the print look right,
// so a model kept lighter prints dark, larger dots, one kept darker smaller
// ones: 1.3 * 100 / tone, 0.9 to 1.9.
double PrintedDotDiameter(int tone);

// Pixels a dot for a logo of width x height dots: 4, fewer for large logos so
// the picture stays within about 8 million pixels (1 at the very largest).
int AsPrintedScale(int width, int height);

// `image` drawn at `scale` pixels a dot with dots of `diameter` pitches.
RgbPicture RenderAsPrinted(const RowImage& image, int scale, double diameter);

}  // namespace stampa
