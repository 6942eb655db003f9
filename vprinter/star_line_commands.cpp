// A Star printer in Star Line Mode, as Star's "STAR Line Mode Command
// Specifications" describe it: logos registered all at once (ESC FS q, which
// deletes every earlier one; the printer then wants a reset, ESC ? LF NUL)
// and printed by number (ESC FS p), position alignment (ESC GS a), the cutter
// (ESC d), and raster mode for pictures (ESC * r A, rows `b n1 n2 d..`, EOT
// mode ESC * r E n NUL, ESC * r B). ESC/POS's own commands mean nothing to it.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "vprinter/printer.h"

namespace vprinter {
namespace {

constexpr std::uint8_t LF = 0x0A, FF = 0x0C, NUL = 0x00;
constexpr std::uint8_t ESC = 0x1B, FS = 0x1C, GS = 0x1D, DLE = 0x10;

std::string Hex(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// EOT modes that end with the cutter (8, 9 full cut; 12, 13 partial cut).
bool EotCuts(int mode) {
    return mode == 8 || mode == 9 || mode == 12 || mode == 13;
}

}  // namespace

std::size_t Session::StepStar() {
    if (raster_)
        return StepStarRaster();
    const std::uint8_t b = At(0);
    switch (b) {
        case ESC:
            return StepStarEsc();
        case FS:
        case GS:
        case DLE:
            Log("byte " + Hex(b) + " (an ESC/POS command, not Star Line Mode: skipped)");
            return 1;
        case FF:  // the page's end: a receipt of its own here
            FlushLine(false);
            Log("FF");
            FinishReceipt();
            return 1;
        default:
            return kNotStar;
    }
}

std::size_t Session::StepStarEsc() {
    if (!Have(2))
        return 0;
    switch (At(1)) {
        case '@':
            line_.clear();
            align_ = 0;
            textScaleX_ = textScaleY_ = 1;
            Log("ESC @");
            return 2;
        case FS:
            if (!Have(3))
                return 0;
            if (At(2) == 'q')
                return DefineFlash(3);
            if (At(2) == 'p')
                return PrintFlash(3);
            break;
        case GS:
            if (!Have(4))
                return 0;
            if (At(2) == 'a') {
                const int n = At(3) >= '0' ? At(3) - '0' : At(3);
                align_ = n >= 0 && n <= 2 ? n : 0;
                Log("ESC GS a " + std::to_string(n));
                return 4;
            }
            break;
        case 'd':
            if (!Have(3))
                return 0;
            FlushLine(false);
            Log("ESC d " + std::to_string(At(2)) + " (cut)");
            FinishReceipt();
            return 3;
        case '?':
            if (!Have(4))
                return 0;
            if (At(2) == LF && At(3) == NUL) {
                FlushLine(false);
                Log("ESC ? LF NUL (reset)");
                FinishReceipt();
                line_.clear();
                align_ = 0;
                textScaleX_ = textScaleY_ = 1;
                return 4;
            }
            break;
        case '*':
            if (!Have(4))
                return 0;
            if (At(2) == 'r' && At(3) == 'A') {
                FlushLine(false);
                raster_ = true;
                rasterRows_.clear();
                rasterEot_ = 13;  // the initial EOT mode
                Log("ESC * r A (raster mode)");
                return 4;
            }
            break;
        default:
            break;
    }
    Log("ESC " + Hex(At(1)) + " (not known in Star Line Mode, 2 bytes skipped)");
    return 2;
}

std::size_t Session::StepStarRaster() {
    const std::uint8_t b = At(0);
    if (b == 'b') {
        if (!Have(3))
            return 0;
        const std::size_t size = At(1) | (At(2) << 8);
        if (!Have(3 + size))
            return 0;
        const auto from = pending_.begin() + static_cast<long>(at_ + 3);
        rasterRows_.emplace_back(from, from + static_cast<long>(size));
        return 3 + size;
    }
    if (b == ESC && Have(2) && At(1) == '*') {
        if (!Have(4))
            return 0;
        if (At(2) == 'r' && At(3) == 'B') {
            QuitStarRaster();
            return 4;
        }
        if (At(2) == 'r' && At(3) == 'E')
            return StarRasterSetting();
    }
    if (b == ESC && !Have(2))
        return 0;
    Log("byte " + Hex(b) + " in raster mode (skipped)");
    return 1;
}

// ESC * r E n NUL: n in decimal ASCII digits.
std::size_t Session::StarRasterSetting() {
    std::size_t end = 4;
    while (Have(end + 1) && At(end) != NUL && end < 4 + 255)
        ++end;
    if (!Have(end + 1))
        return 0;
    std::string digits;
    for (std::size_t i = 4; i < end; ++i)
        digits += static_cast<char>(At(i));
    // Up to 255 digits may come: a number past int is refused, not thrown.
    int mode = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), mode);
    const bool number =
        !digits.empty() && error == std::errc() && last == digits.data() + digits.size();
    if (number)
        rasterEot_ = mode;
    Log("ESC * r E " + digits + " NUL" + (number ? "" : " (not a number, ignored)"));
    return end + 1;
}

// Quitting prints the rows received, then does what the EOT mode says.
void Session::QuitStarRaster() {
    raster_ = false;
    if (rasterRows_.empty()) {
        Log("ESC * r B");
        return;
    }
    std::size_t widest = 0;
    for (const auto& row : rasterRows_)
        widest = std::max(widest, row.size());
    NvGraphic picture;
    picture.width = static_cast<int>(widest * 8);
    picture.height = static_cast<int>(rasterRows_.size());
    for (const auto& row : rasterRows_) {
        picture.rows.insert(picture.rows.end(), row.begin(), row.end());
        picture.rows.insert(picture.rows.end(), widest - row.size(), 0);
    }
    Log("ESC * r B: raster " + std::to_string(picture.width) + "x" +
        std::to_string(picture.height) + ", EOT mode " + std::to_string(rasterEot_));
    rasterRows_.clear();
    if (picture.width > 0)
        PrintScaled(picture.ToLogo(), 1, 1);
    if (EotCuts(rasterEot_))
        FinishReceipt();
}

}  // namespace vprinter
