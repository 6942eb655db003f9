// A plain, slow transcription of the conversion rules, one pixel at a time,
// with no tables, no bit packing tricks and no shortcuts: the yardstick the
// library's fast code is compared against.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace melt::reference {

// The argument is a long, so sums such as v + b are clamped before they are narrowed to int.
inline int Clamp(long v) {
    return v > 255 ? 255 : (v < 0 ? 0 : static_cast<int>(v));
}

// k is the contrast and b the brightness, added last. A negative k squeezes the range toward the
// middle: with k = -100, p = 0 becomes 100. A positive k sends p at or below k to 0 and at or
// above 255 - k to 255, and spreads the rest. With k = 50, p = 128 gives 78 / 0.6078, which is
// 128.
inline int Stretch(int p, int k, int b) {
    long v;
    if (k < 0) {
        double t = 255.0 / (2 * k + 255);
        v = static_cast<long>(p / t - k);
    } else if (p <= k) {
        v = 0;
    } else if (p >= 255 - k) {
        v = 255;
    } else {
        double d = (255 - 2 * k) * 0.00392156862745098;
        v = static_cast<long>((p - k) / d);
    }
    return Clamp(v + b);
}

// The contrast scales each channel's distance from its mean m by 1 + k/10, or by 1 - sqrt(-k)/10
// when k is negative. With k = -25, p = 200 and m = 100, the result is 100 * 0.5 + 100 = 150. At k
// = -100 the factor is 0, so every dot becomes m + b.
inline int AroundMean(int p, int k, int b, int m) {
    double f = k >= 0 ? 1.0 + k * 0.1 : 1.0 - std::sqrt(-k) * 0.1;
    return Clamp(static_cast<long>((p - m) * f + m) + b);
}

inline int B8(int r, int c) {
    static const int m[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
    return m[r][c];
}

inline int B16(int r, int c) {
    // Each 8-by-8 quarter adds its own offset to four times the B8 entry: 0 top left, 3 top right,
    // 2 bottom left and 1 bottom right.
    int q = r < 8 ? (c < 8 ? 0 : 3) : (c < 8 ? 2 : 1);
    return 4 * B8(r % 8, c % 8) + q;
}

// Converts pixel rows (file order, blue green red, rows of stride24 bytes) and
// returns the 1-bit rows (stride bytes each), as the library must write them.
inline std::vector<std::uint8_t> Convert(const std::uint8_t* px, int w, int h, int method, int k,
                                         int b) {
    // Both strides round up to whole 4-byte words. Width 13 gives 40 bytes of pixels and 4 bytes
    // of bits.
    const int stride24 = ((24 * w + 31) / 32) * 4;
    const int stride = ((w + 31) / 32) * 4;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(stride) * h, 0);
    auto at = [&](int x, int y, int c) { return px[y * stride24 + 3 * x + c]; };
    // out starts at zero, so every dot is black unless set. Bits run from the most significant
    // one, and x = 8 lands at 0x80 of byte 1.
    auto white = [&](int x, int y) { out[y * stride + x / 8] |= 0x80 >> (x % 8); };
    auto luma = [&](int x, int y) {
        return (299 * Stretch(at(x, y, 2), k, b) + 587 * Stretch(at(x, y, 1), k, b) +
                114 * Stretch(at(x, y, 0), k, b)) /
               1000;
    };
    // Channel indices are 0 blue, 1 green and 2 red. sum holds the stretched totals for method 0's
    // cut, and raw holds the unstretched ones for method 2's means.
    long sum[3] = {0, 0, 0}, raw[3] = {0, 0, 0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                sum[c] += Stretch(at(x, y, c), k, b);
                raw[c] += at(x, y, c);
            }
    const long n = static_cast<long>(w) * h;
    bool flat = true;  // every dot of the same luminance
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            flat = flat && luma(x, y) == luma(0, 0);
    if (method == 0) {
        int t = (587 * (sum[1] / n) + 299 * (sum[2] / n) + 114 * (sum[0] / n)) / 1000;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (flat ? luma(x, y) >= 128 : (luma(x, y) > t || luma(x, y) == 255))
                    white(x, y);
    } else if (method == 1) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (luma(x, y) / 4 > B8(y % 8, x % 8) || luma(x, y) == 255)
                    white(x, y);
    } else if (method == 2) {
        int mb = raw[0] / n, mg = raw[1] / n, mr = raw[2] / n;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int l = (299 * AroundMean(at(x, y, 2), k, b, mr) +
                         587 * AroundMean(at(x, y, 1), k, b, mg) +
                         114 * AroundMean(at(x, y, 0), k, b, mb)) /
                        1000;
                if (l > B16(y % 16, x % 16) || l == 255)
                    white(x, y);
            }
    } else if (method == 3) {
        // cur carries the error pushed down from the row above. Even rows, row 0 among them, run
        // right to left and odd rows left to right. Of each error, 3/8 goes to the next dot along,
        // 3/8 to the dot below and 1/4 below and one step ahead. The integer division truncates
        // toward zero, so -44 * 3 / 8 gives -16.
        std::vector<int> cur(w, 0), next(w, 0);
        for (int y = 0; y < h; ++y) {
            cur = next;
            std::fill(next.begin(), next.end(), 0);
            int carried = 0;
            bool ltr = y % 2 == 1;
            for (int i = 0; i < w; ++i) {
                int x = ltr ? i : w - 1 - i;
                int v = luma(x, y) + cur[x] + carried;
                int e = v;
                // The cut is strictly above 128, so 128 stays black and keeps all of its value as
                // error. A white dot carries v - 255 instead.
                if (v > 128) {
                    white(x, y);
                    e = v - 255;
                }
                if (i < w - 1)
                    carried = e * 3 / 8;
                if (y < h - 1) {
                    next[x] += e * 3 / 8;
                    int d = ltr ? x + 1 : x - 1;
                    if (d >= 0 && d < w)
                        next[d] += e / 4;
                }
            }
        }
    }
    return out;
}

}  // namespace melt::reference
