#include "pixmelt/thermal.h"

#include <algorithm>
#include <vector>

#include "pixmelt/luma_rows.h"

namespace melt {
namespace {

// The file row holding line `line` of the picture, counted from its top.
int FileRowOfLine(const Image24& in, int line) {
    return in.bottomUp ? in.rows - 1 - line : line;
}

std::uint8_t* BitsOfRow(const Image1& out, int y) {
    return out.bits + static_cast<std::size_t>(y) * out.stride;
}

// Errors are kept in 1/256 of a luminance level, so a value is at most
// 255 * 256 plus what it received.
constexpr int kOne = 256;
constexpr int kWhiteLevel = 255 * kOne;
constexpr int kMiddle = 128 * kOne;

int ClampLevel(int v) {
    return v < 0 ? 0 : v > kWhiteLevel ? kWhiteLevel : v;
}

// Collects the dots of one row into whole bytes in a register: left to right
// a byte is done at its last dot, right to left at its first.
template <int Step>
struct BitCollector {
    std::uint8_t* bits;
    int width;
    unsigned byte = 0;

    void Put(int x, bool white) {
        byte |= static_cast<unsigned>(white) << (7 - (x & 7));
        const bool done = Step > 0 ? ((x & 7) == 7 || x == width - 1) : ((x & 7) == 0);
        if (done) {
            bits[x >> 3] = static_cast<std::uint8_t>(byte);
            byte = 0;
        }
    }
};

// One Floyd–Steinberg row in direction Step. The 3/16, 5/16 and 7/16
// shares are rounded down to 1/256 of a level and the 1/16 share takes the
// rest, so the shares add up to the error exactly. Each cell of `below` is
// written once, when no later dot of the row adds to it: the shares on their
// way travel in registers, and only the error carried to the next dot lies on
// the row's chain of dependent steps. `below` has a spare cell at each end,
// where the shares beyond the picture's edges fall unused.
// The dots' luminance is worked out inside the loop, beside the chain, where
// it costs next to nothing.
template <int Step>
void FsRow(const std::uint8_t* pixels, const LumaTables& luma, int width, const int* current,
           int* below, std::uint8_t* bits) {
    BitCollector<Step> out{bits, width};
    int carried = 0;
    int behind = 0;  // the shares so far for the cell below the previous dot
    int under = 0;   // those for the cell below this dot
    for (int i = 0; i < width; ++i) {
        const int x = Step > 0 ? i : width - 1 - i;
        // The value clamped to 0..255 decides, and its error is taken from
        // the clamped value: a dot cannot be blacker than black.
        const int v = ClampLevel(luma(pixels + 3 * x) * kOne + current[x] + carried);
        const int white = v >= kMiddle;
        const int e = v - (-white & kWhiteLevel);
        const int seven = (e * 7) >> 4;
        const int three = (e * 3) >> 4;
        const int five = (e * 5) >> 4;
        carried = seven;
        below[x - Step] = behind + three;
        behind = under + five;
        under = e - seven - three - five;
        out.Put(x, white);
    }
    if (width > 0)
        below[Step > 0 ? width - 1 : 0] = behind;
}

LumaTables AdjustedLuma(int contrast, int brightness, const LevelTable& tone) {
    const LevelTable level = StretchTable(contrast, brightness);
    return LumaTables(level, level, level, tone);
}

}  // namespace

void FloydSteinbergMethod(const Image24& in, Image1& out, int contrast, int brightness,
                          const LevelTable& tone) {
    const LumaTables luma = AdjustedLuma(contrast, brightness, tone);
    const auto width = static_cast<std::size_t>(in.width);
    std::vector<int> rowA(width + 2, 0), rowB(width + 2, 0);
    int* current = rowA.data() + 1;
    int* below = rowB.data() + 1;
    for (int line = 0; line < in.rows; ++line) {
        const int y = FileRowOfLine(in, line);
        if (line % 2 == 0)
            FsRow<1>(FileRow(in, y), luma, in.width, current, below, BitsOfRow(out, y));
        else
            FsRow<-1>(FileRow(in, y), luma, in.width, current, below, BitsOfRow(out, y));
        std::swap(current, below);
    }
}

namespace {

// One Atkinson row, left to right: 1/8 of each error (rounded down to 1/256
// of a level) to the next two dots, the three below and the one two rows
// below. As in FsRow, the shares on their way travel in registers and each
// cell below is written once; the luminance is worked out in the loop.
void AtkinsonRow(const std::uint8_t* pixels, const LumaTables& luma, int width, const int* here,
                 int* next, int* after, std::uint8_t* bits) {
    BitCollector<1> out{bits, width};
    int fromLeft = 0;     // the share of the dot just before
    int fromFarLeft = 0;  // the share of the dot two before
    int behind = 0;       // this row's shares so far for the cell below the previous dot
    int under = 0;        // those for the cell below this dot
    for (int x = 0; x < width; ++x) {
        const int v = ClampLevel(luma(pixels + 3 * x) * kOne + here[x] + fromFarLeft + fromLeft);
        const int white = v >= kMiddle;
        const int share = (v - (-white & kWhiteLevel)) >> 3;
        fromFarLeft = fromLeft;
        fromLeft = share;
        next[x - 1] += behind + share;
        behind = under + share;
        under = share;
        after[x] = share;
        out.Put(x, white);
    }
    if (width > 0)
        next[width - 1] += behind;
}

}  // namespace

void AtkinsonMethod(const Image24& in, Image1& out, int contrast, int brightness,
                    const LevelTable& tone) {
    const LumaTables luma = AdjustedLuma(contrast, brightness, tone);
    const auto width = static_cast<std::size_t>(in.width);
    // Three rows of error (this one and the two below), each with a spare
    // cell at either end for the shares beyond the edges. The row two below
    // is written whole by each row, so nothing needs clearing.
    std::vector<int> store(3 * (width + 2), 0);
    int* rows[3] = {store.data() + 1, store.data() + width + 3, store.data() + 2 * width + 5};
    for (int line = 0; line < in.rows; ++line) {
        const int y = FileRowOfLine(in, line);
        AtkinsonRow(FileRow(in, y), luma, in.width, rows[0], rows[1], rows[2], BitsOfRow(out, y));
        int* done = rows[0];
        done[-1] = 0;  // the spare cells never add up past what an int holds
        done[width] = 0;
        rows[0] = rows[1];
        rows[1] = rows[2];
        rows[2] = done;
    }
}

void Threshold50Method(const Image24& in, Image1& out, int contrast, int brightness,
                       const LevelTable& tone) {
    const std::uint8_t limit[1] = {127};  // above 127: 128 and more
    ConvertRows<1>(in, out, AdjustedLuma(contrast, brightness, tone), [&](int) { return limit; });
}

ToneReading ReadTones(const LumaHistogram& histogram) {
    double count = 0.0, sum = 0.0, squares = 0.0;
    for (int v = 0; v < 256; ++v) {
        const auto n = static_cast<double>(histogram[v]);
        count += n;
        sum += n * v;
        squares += n * v * v;
    }
    ToneReading reading;
    if (count == 0.0)
        return reading;
    const double mean = sum / count;
    const double variance = squares / count - mean * mean;
    if (variance <= 1e-9)
        return reading;  // flat: no split explains anything
    // Otsu: the split with the largest variance between the two classes.
    double darkCount = 0.0, darkSum = 0.0, best = -1.0;
    for (int t = 0; t < 255; ++t) {
        darkCount += static_cast<double>(histogram[t]);
        darkSum += static_cast<double>(histogram[t]) * t;
        const double lightCount = count - darkCount;
        if (darkCount == 0.0 || lightCount == 0.0)
            continue;
        const double dark = darkSum / darkCount;
        const double light = (sum - darkSum) / lightCount;
        const double between = darkCount * lightCount * (light - dark) * (light - dark);
        if (between > best) {
            best = between;
            reading.darkMean = dark;
            reading.lightMean = light;
        }
    }
    reading.separability = best / (count * count) / variance;
    double mid = 0.0;
    for (int v = 65; v < 192; ++v)
        mid += static_cast<double>(histogram[v]);
    reading.midShare = mid / count;
    return reading;
}

bool LooksTwoTone(const ToneReading& reading) {
    return reading.separability >= 0.85 && reading.darkMean < 128.0 && reading.lightMean >= 128.0 &&
           reading.midShare <= 0.2;
}

LumaHistogram HistogramOf(const Image24& in, int contrast, int brightness, const LevelTable& tone) {
    const LumaTables luma = AdjustedLuma(contrast, brightness, tone);
    LumaHistogram histogram{};
    // About 512 rows of about 2048 dots, spread evenly, tell the picture's
    // tones as well as all of them, at a fraction of the time for a large one.
    const int rowStep = in.rows / 512 + 1;
    const int dotStep = in.width / 2048 + 1;
    for (int y = 0; y < in.rows; y += rowStep) {
        const std::uint8_t* p = FileRow(in, y);
        for (int x = 0; x < in.width; x += dotStep, p += 3 * dotStep)
            ++histogram[luma(p)];
    }
    return histogram;
}

void AutoMethod(const Image24& in, Image1& out, int contrast, int brightness,
                const LevelTable& tone) {
    if (LooksTwoTone(ReadTones(HistogramOf(in, contrast, brightness, tone))))
        Threshold50Method(in, out, contrast, brightness, tone);
    else
        FloydSteinbergMethod(in, out, contrast, brightness, tone);
}

bool BinarizeThermal(int method, const Image24& in, Image1& out, int contrast, int brightness,
                     const LevelTable& tone) {
    switch (method) {
        case 4:
            FloydSteinbergMethod(in, out, contrast, brightness, tone);
            return true;
        case 5:
            AtkinsonMethod(in, out, contrast, brightness, tone);
            return true;
        case 6:
            Threshold50Method(in, out, contrast, brightness, tone);
            return true;
        case 7:
            AutoMethod(in, out, contrast, brightness, tone);
            return true;
        default:
            return false;
    }
}

}  // namespace melt
