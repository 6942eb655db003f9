/*
 * Gives a logo that is wider than the paper a copy scaled down to a given number of dots.
 * ReadPicture loads the file either as a 1-bit logo, turned into black and white RGB, or as a
 * 24-bit BMP within the logo limits. FitToWidth leaves a picture that already fits alone and
 * reports its size. Anything wider is resampled with a box filter to exactly `dots` wide, keeping
 * the aspect ratio, and saved as a 24-bit BMP beside the original; the outcome names that file.
 */
#include "logos/fit_width.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <fstream>
#include <iterator>

#include "common/utf8_path.h"
#include "logos/bitmap_reader.h"
#include "logos/rgb_picture.h"
#include "logos/row_image.h"

// The resampler of stb (Debian's libstb-dev), compiled here: only its
// functions, none of its state.
#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace stampa {
namespace {

using Rgb = RgbPicture;

// A 1-bit logo as black and white pixels.
Rgb FromRows(const RowImage& rows) {
    Rgb picture{rows.width, rows.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(rows.width) * rows.height * 3);
    for (int y = 0; y < rows.height; ++y) {
        for (int x = 0; x < rows.width; ++x) {
            // A set dot is black (0) and a clear dot is white (255).
            const unsigned char level = rows.Dot(x, y) ? 0 : 255;
            picture.pixels.insert(picture.pixels.end(), {level, level, level});
        }
    }
    return picture;
}

// A 24-bit BMP within the logo limits: rows of BGR, 4-byte aligned, bottom
// up unless the height is negative; missing bytes at the end are white.
std::optional<Rgb> ReadTrueColor(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (file.size() < kBitmapHeaderBytes)
        return std::nullopt;
    const BitmapHeader h = ParseBitmapHeader(file.data());
    // The height is negated in 64 bits, so a header height of INT32_MIN cannot overflow before the
    // limit check refuses it.
    const std::int64_t height = h.height < 0 ? -std::int64_t{h.height} : h.height;
    if (h.fileType != kBitmapFileType || h.bitCount != 24 || h.width < 1 || height < 1 ||
        h.width > kMaxLogoWidth || height > kMaxLogoHeight)
        return std::nullopt;
    // Each row is padded to a multiple of 4 bytes; for example, width 5 gives 15 bytes, and (15 +
    // 3) / 4 * 4 = 16.
    const std::size_t stride = (static_cast<std::size_t>(h.width) * 3 + 3) / 4 * 4;
    // Starting every byte at 255 makes any pixel the file is too short to supply come out white.
    Rgb picture{h.width, static_cast<int>(height),
                std::vector<unsigned char>(static_cast<std::size_t>(h.width) * height * 3, 255)};
    for (std::int64_t y = 0; y < height; ++y) {
        // Bottom-up files keep the top row last: with height 3, output row 0 reads stored row 2.
        const std::int64_t stored = h.height < 0 ? y : height - 1 - y;
        const std::size_t row = h.pixelOffset + static_cast<std::size_t>(stored) * stride;
        for (int x = 0; x < h.width; ++x) {
            const std::size_t at = row + static_cast<std::size_t>(x) * 3;
            // The first pixel whose last byte lies past the file's end stops this row, and the
            // rest of the row stays white.
            if (at + 2 >= file.size())
                break;
            unsigned char* out = &picture.pixels[(static_cast<std::size_t>(y) * h.width + x) * 3];
            // BMP stores blue, green, red; the order is reversed into RGB here.
            out[0] = file[at + 2];
            out[1] = file[at + 1];
            out[2] = file[at];
        }
    }
    return picture;
}

std::optional<Rgb> ReadPicture(const std::string& path) {
    // The 1-bit reader is tried first, and the 24-bit reader only when it gives nothing.
    if (auto rows = LoadRowImage(path))
        return FromRows(*rows);
    return ReadTrueColor(path);
}

std::string ScaledName(const std::string& path, int dots) {
    const std::filesystem::path original = Utf8Path(path);
    // The new name is the stem plus "-<dots>dots.bmp" in the same folder: "logo.bmp" at 576 dots
    // becomes "logo-576dots.bmp".
    return Utf8Of(original.parent_path() /
                  Utf8Path(Utf8Of(original.stem()) + "-" + std::to_string(dots) + "dots.bmp"));
}

}  // namespace

FitOutcome FitToWidth(const std::string& path, int dots) {
    FitOutcome outcome;
    const auto picture = ReadPicture(path);
    // An unreadable or empty picture, or a width of less than one dot, returns the outcome as
    // default-constructed.
    if (!picture || picture->width < 1 || picture->height < 1 || dots < 1)
        return outcome;
    // A picture that fits is not rewritten, so `path` stays empty and the sizes are the picture's
    // own.
    if (picture->width <= dots) {
        outcome.result = FitResult::Fits;
        outcome.width = picture->width;
        outcome.height = picture->height;
        return outcome;
    }
    // The height keeps the aspect ratio, rounded: 1000 x 300 at 576 dots gives 172.8, which
    // becomes 173. The max keeps a very flat picture at least one row high.
    const int height =
        std::max(1, static_cast<int>(
                        std::lround(static_cast<double>(picture->height) * dots / picture->width)));
    std::vector<unsigned char> scaled(static_cast<std::size_t>(dots) * height * 3);
    // The area (box) filter averages every source pixel a target pixel covers.
    const int resized = stbir_resize_uint8_generic(
        picture->pixels.data(), picture->width, picture->height, 0, scaled.data(), dots, height, 0,
        3, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR,
        nullptr);
    // The path is set before writing, so a NotWritten outcome still names the file that was
    // attempted.
    outcome.path = ScaledName(path, dots);
    if (!resized || !WriteTrueColorBmp(outcome.path, Rgb{dots, height, std::move(scaled)})) {
        outcome.result = FitResult::NotWritten;
        return outcome;
    }
    outcome.result = FitResult::Scaled;
    outcome.width = dots;
    outcome.height = height;
    return outcome;
}

}  // namespace stampa
