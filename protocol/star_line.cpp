/*
 * Builds the exact byte sequences of Star Line Mode commands: registering, printing and aligning
 * logos, resetting, feeding and cutting, and raster rows. Each builder returns a new Bytes vector.
 * The builders that take a count, number or size check it against what the command's byte fields
 * can hold and return std::nullopt outside that range, so callers must check before appending.
 */
#include "protocol/star_line.h"

namespace stampa {
namespace {

constexpr unsigned char NUL = 0x00;

bool ValidScaling(int mode) {
    // Accepts the range from kNormalSize through kDoubleWidthAndHeight inclusive, so any value
    // between the two constants passes.
    return mode >= kNormalSize && mode <= kDoubleWidthAndHeight;
}

}  // namespace

std::optional<Bytes> StarRegisterLogosCommand(int count) {
    if (count < 1 || count > 255)
        return std::nullopt;
    return Bytes{ESC, FS, 'q', static_cast<unsigned char>(count)};
}

std::optional<Bytes> StarPrintLogoCommand(int mode, int number) {
    if (number < 1 || number > 255 || !ValidScaling(mode))
        return std::nullopt;
    return Bytes{ESC, FS, 'p', static_cast<unsigned char>(number),
                 static_cast<unsigned char>(mode)};
}

Bytes StarAlignmentCommand(LogoAlign align) {
    return {ESC, GS, 'a', static_cast<unsigned char>(align)};
}

Bytes StarResetCommand() {
    return {ESC, '?', LF, NUL};
}

Bytes StarFeedAndCutCommand() {
    return {ESC, 'd', 3};
}

Bytes StarEnterRasterCommand() {
    return {ESC, '*', 'r', 'A'};
}

Bytes StarQuitRasterCommand() {
    return {ESC, '*', 'r', 'B'};
}

Bytes StarRasterFormFeedOnlyCommand() {
    return {ESC, '*', 'r', 'E', '1', NUL};  // n in decimal ASCII digits, then NUL
}

std::optional<Bytes> StarRasterRowHead(int rowBytes) {
    if (rowBytes < 1 || rowBytes > 65535)
        return std::nullopt;
    // The row length is sent low byte first: 300 gives 'b', 44, 1, because 300 = 1 × 256 + 44.
    return Bytes{'b', static_cast<unsigned char>(rowBytes % 256),
                 static_cast<unsigned char>(rowBytes / 256)};
}

}  // namespace stampa
