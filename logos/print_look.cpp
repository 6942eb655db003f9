/*
 * Draws a 1-bit RowImage as an RGB picture of a thermal print, at `scale` pixels a dot, each dark
 * dot a disc of `diameter` dot pitches whose edge is smoothed over one pixel. CoverageTable is
 * computed once per render. RenderAsPrinted then gives each pixel the largest coverage among the
 * dark dots of the 3 x 3 block around its cell. PrintedDotDiameter and AsPrintedScale pick the two
 * parameters a caller passes in.
 */
#include "logos/print_look.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stampa {
namespace {

constexpr unsigned char kPaper[3] = {246, 245, 240};
constexpr unsigned char kInk[3] = {38, 38, 44};

// How much of pixel (sx, sy) of a dot's cell the dot at offset (dx, dy) cells
// covers, for every pixel of the cell and the nine dots around it: the edge
// is smoothed over one pixel.
std::vector<float> CoverageTable(int scale, double diameter) {
    const double radius = diameter / 2.0;
    std::vector<float> table(static_cast<std::size_t>(scale) * scale * 9);
    for (int sy = 0; sy < scale; ++sy) {
        for (int sx = 0; sx < scale; ++sx) {
            for (int n = 0; n < 9; ++n) {
                // This runs from the pixel's centre to the centre of neighbour n's dot, in
                // pitches, with dx = n % 3 - 1 and dy = n / 3 - 1; n = 4 is the cell's own dot.
                const double cx = (sx + 0.5) / scale - (n % 3 - 1) - 0.5;
                const double cy = (sy + 0.5) / scale - (n / 3 - 1) - 0.5;
                const double d = std::sqrt(cx * cx + cy * cy);
                // At scale 4 and radius 0.65, pixel (0, 0) is 0.53 from its own dot's centre, so
                // (0.65 - 0.53) * 4 + 0.5 gives about 0.98. It is 0.88 from the dot above and to
                // the left, which gives 0.
                const double c = std::clamp((radius - d) * scale + 0.5, 0.0, 1.0);
                table[(static_cast<std::size_t>(sy) * scale + sx) * 9 + n] = static_cast<float>(c);
            }
        }
    }
    return table;
}

bool DarkAt(const RowImage& image, int x, int y) {
    return x >= 0 && y >= 0 && x < image.width && y < image.height && image.Dot(x, y);
}

}  // namespace

double PrintedDotDiameter(int tone) {
    // A tone of zero or less counts as 100.
    const double t = tone > 0 ? tone : 100;
    return std::clamp(1.3 * 100.0 / t, 0.9, 1.9);
}

int AsPrintedScale(int width, int height) {
    const double dots = std::max(1.0, static_cast<double>(width) * height);
    return std::clamp(static_cast<int>(std::sqrt(8.0e6 / dots)), 1, 4);
}

RgbPicture RenderAsPrinted(const RowImage& image, int scale, double diameter) {
    scale = std::clamp(scale, 1, 8);
    const std::vector<float> table = CoverageTable(scale, diameter);
    RgbPicture p;
    p.width = image.width * scale;
    p.height = image.height * scale;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            bool near[9];
            bool any = false;
            for (int n = 0; n < 9; ++n) {
                near[n] = DarkAt(image, x + n % 3 - 1, y + n / 3 - 1);
                any = any || near[n];
            }
            for (int sy = 0; sy < scale; ++sy) {
                for (int sx = 0; sx < scale; ++sx) {
                    float ink = 0.0f;
                    const float* cover = &table[(static_cast<std::size_t>(sy) * scale + sx) * 9];
                    // A cell with no dark dot around it skips the lookup and stays paper. Where
                    // dots overlap the maximum is taken, so ink never goes past 1.
                    for (int n = 0; any && n < 9; ++n)
                        ink = near[n] ? std::max(ink, cover[n]) : ink;
                    unsigned char* px =
                        &p.pixels[(static_cast<std::size_t>(y * scale + sy) * p.width + x * scale +
                                   sx) *
                                  3];
                    for (int c = 0; c < 3; ++c)
                        px[c] = static_cast<unsigned char>(
                            std::lround(kPaper[c] + (kInk[c] - kPaper[c]) * ink));
                }
            }
        }
    }
    return p;
}

}  // namespace stampa
