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

// One Floyd–Steinberg row in direction Step. `below` has a spare cell at
// each end, so the shares beyond the picture's edges fall there unused. The
// 3/16, 5/16 and 7/16 shares are rounded down to 1/256 of a level and the
// 1/16 share takes the rest, so the shares add up to the error exactly.
template <int Step>
void FsRow(const std::uint8_t* luma, int width, const int* current, int* below,
           std::uint8_t* bits) {
    BitCollector<Step> out{bits, width};
    int carried = 0;
    for (int i = 0; i < width; ++i) {
        const int x = Step > 0 ? i : width - 1 - i;
        const int v = ClampLevel(luma[x] * kOne + current[x] + carried);
        const bool white = v >= kMiddle;
        const int e = v - (white ? kWhiteLevel : 0);
        const int seven = (e * 7) >> 4;
        const int three = (e * 3) >> 4;
        const int five = (e * 5) >> 4;
        carried = seven;
        below[x - Step] += three;
        below[x] += five;
        below[x + Step] += e - seven - three - five;
        out.Put(x, white);
    }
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
    std::vector<std::uint8_t> row(width);
    int* current = rowA.data() + 1;
    int* below = rowB.data() + 1;
    for (int line = 0; line < in.rows; ++line) {
        const int y = FileRowOfLine(in, line);
        RowLuma(in, y, luma, row.data());
        std::fill(below - 1, below + width + 1, 0);
        if (line % 2 == 0)
            FsRow<1>(row.data(), in.width, current, below, BitsOfRow(out, y));
        else
            FsRow<-1>(row.data(), in.width, current, below, BitsOfRow(out, y));
        std::swap(current, below);
    }
}

namespace {

// One Atkinson row, left to right: 1/8 of each error (rounded down to 1/256
// of a level) to the next two dots, the three below and the one two rows
// below. The shares for this row's next dots travel in registers.
void AtkinsonRow(const std::uint8_t* luma, int width, const int* here, int* next, int* after,
                 std::uint8_t* bits) {
    BitCollector<1> out{bits, width};
    int fromLeft = 0;     // the share of the dot just before
    int fromFarLeft = 0;  // the share of the dot two before
    for (int x = 0; x < width; ++x) {
        const int v = ClampLevel(luma[x] * kOne + here[x] + fromLeft + fromFarLeft);
        const bool white = v >= kMiddle;
        const int share = (v - (white ? kWhiteLevel : 0)) >> 3;
        fromFarLeft = fromLeft;
        fromLeft = share;
        next[x - 1] += share;
        next[x] += share;
        next[x + 1] += share;
        after[x] += share;
        out.Put(x, white);
    }
}

}  // namespace

void AtkinsonMethod(const Image24& in, Image1& out, int contrast, int brightness,
                    const LevelTable& tone) {
    const LumaTables luma = AdjustedLuma(contrast, brightness, tone);
    const auto width = static_cast<std::size_t>(in.width);
    // Three rows of error (this one and the two below), each with a spare
    // cell at either end for the shares beyond the edges.
    std::vector<int> store(3 * (width + 2), 0);
    int* rows[3] = {store.data() + 1, store.data() + width + 3, store.data() + 2 * width + 5};
    std::vector<std::uint8_t> row(width);
    for (int line = 0; line < in.rows; ++line) {
        const int y = FileRowOfLine(in, line);
        RowLuma(in, y, luma, row.data());
        AtkinsonRow(row.data(), in.width, rows[0], rows[1], rows[2], BitsOfRow(out, y));
        int* done = rows[0];
        std::fill(done - 1, done + width + 1, 0);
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
    return reading;
}

bool LooksTwoTone(const ToneReading& reading) {
    return reading.separability >= 0.85 && reading.darkMean < 128.0 && reading.lightMean >= 128.0;
}

LumaHistogram HistogramOf(const Image24& in, int contrast, int brightness, const LevelTable& tone) {
    const LumaTables luma = AdjustedLuma(contrast, brightness, tone);
    LumaHistogram histogram{};
    // Up to about 512 rows, spread evenly, tell the picture's tones as well
    // as all of them, at a fraction of the time for a tall picture.
    const int step = in.rows / 512 + 1;
    for (int y = 0; y < in.rows; y += step) {
        const std::uint8_t* p = FileRow(in, y);
        for (int x = 0; x < in.width; ++x, p += 3)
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
