// JPEG pictures, read by libjpeg-turbo: Debian's on Linux, the same source
// built for Windows, so both read a JPEG to the same pixels.
#pragma once

#include <optional>
#include <vector>

#include "logos/rgb_picture.h"

namespace stampa {

struct JpegSize {
    int width = 0;
    int height = 0;
};

// The stored size from the header alone; nothing when the header is broken.
std::optional<JpegSize> JpegHeaderSize(const std::vector<unsigned char>& jpeg);

// The stored pixels (before the EXIF orientation) as RGB; nothing when the
// decoder reports an error or a warning (a truncated or corrupt scan).
std::optional<RgbPicture> DecodeJpeg(const std::vector<unsigned char>& jpeg);

}  // namespace stampa
