// Contrast and brightness: the level adjustment of one colour channel.
//
// The arithmetic is double precision in a fixed order, truncating toward zero;
// its exact results (including the odd ones it gives for some contrasts) are
// part of the output, so keep the order of operations as it is.
#pragma once

#include <array>
#include <cstdint>

namespace melt {

using LevelTable = std::array<std::uint8_t, 256>;

// Used by the threshold, "Dither M3" and error-diffusion methods: contrast
// stretches (k > 0) or squeezes (k < 0) the range 0..255, brightness shifts it.
int StretchLevel(int value, int contrast, int brightness);

// Used by "Dither M4": contrast scales the distance from the channel's mean.
int ScaleAroundMean(int value, int contrast, int brightness, int mean);

// The adjustments depend only on the channel value within one call, so they
// are worked out once per call for all 256 values.
LevelTable StretchTable(int contrast, int brightness);
LevelTable ScaleAroundMeanTable(int contrast, int brightness, int mean);

// The range of tones, in hundredths of the gamma.
inline constexpr int kToneLightest = 60;
inline constexpr int kToneNone = 100;
inline constexpr int kToneDarkest = 140;

// Every value to itself.
LevelTable IdentityTable();

// The density curve of a tone (a gamma in hundredths, 60..140; 100 is the
// identity): value -> 255 * (value / 255)^gamma, rounded. Above 100 the
// picture gets darker, below lighter; 0 and 255 stay where they are. Values
// outside 60..140 are taken as the nearest end.
LevelTable ToneTable(int tone);

}  // namespace melt
