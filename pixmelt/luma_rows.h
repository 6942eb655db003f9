// The luminance of the adjusted pixels, row by row, shared by every method.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pixmelt/binarize.h"
#include "pixmelt/levels.h"

namespace melt {

// Per-channel tables that already hold the luminance weight, so a pixel's
// luminance is three look-ups, two additions and a division by a constant;
// the tone curve (the identity unless a density is asked for) follows.
struct LumaTables {
    std::array<std::uint32_t, 256> red, green, blue;
    LevelTable tone;

    LumaTables(const LevelTable& r, const LevelTable& g, const LevelTable& b,
               const LevelTable& toneCurve = IdentityTable())
        : tone(toneCurve) {
        for (int v = 0; v < 256; ++v) {
            red[v] = 299u * r[v];
            green[v] = 587u * g[v];
            blue[v] = 114u * b[v];
        }
    }
    std::uint8_t operator()(const std::uint8_t* bgr) const {
        return tone[(blue[bgr[0]] + green[bgr[1]] + red[bgr[2]]) / 1000u];
    }
};

inline const std::uint8_t* FileRow(const Image24& in, int y) {
    return in.pixels + static_cast<std::size_t>(y) * in.stride24;
}

inline void RowLuma(const Image24& in, int y, const LumaTables& luma, std::uint8_t* out) {
    const std::uint8_t* p = FileRow(in, y);
    for (int x = 0; x < in.width; ++x, p += 3) {
        out[x] = luma(p);
    }
}

// Converts one row: pixel x is white when its luminance is above
// limit[x % Period]. Eight pixels make one byte of the 1-bit row.
template <int Period>
void PackRow(const std::uint8_t* px, int width, const LumaTables& luma, const std::uint8_t* limit,
             std::uint8_t* bits) {
    int x = 0;
    for (; x + 8 <= width; x += 8, px += 24) {
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i) {
            byte = (byte << 1) | (luma(px + 3 * i) > limit[(x + i) % Period] ? 1u : 0u);
        }
        bits[x / 8] = static_cast<std::uint8_t>(byte);
    }
    for (; x < width; ++x, px += 3) {
        if (luma(px) > limit[x % Period]) {
            bits[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
    }
}

template <int Period, typename LimitsOfRow>
void ConvertRows(const Image24& in, Image1& out, const LumaTables& luma, LimitsOfRow limits) {
    for (int y = 0; y < in.rows; ++y) {
        PackRow<Period>(FileRow(in, y), in.width, luma, limits(y),
                        out.bits + static_cast<std::size_t>(y) * out.stride);
    }
}

}  // namespace melt
