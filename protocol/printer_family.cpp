#include "protocol/printer_family.h"

#include <algorithm>

#include "protocol/star_line.h"

namespace stampa {
namespace {

Bytes Nothing() {
    return {};
}

bool ValidScaling(int mode) {
    return mode >= kNormalSize && mode <= kDoubleWidthAndHeight;
}

// ESC/POS: GS v 0 bands of at most kMaxRasterBandRows rows, one under the
// other, the printer scaling them.
std::optional<std::vector<Bytes>> EscPosPicture(const RasterPicture& picture, int mode) {
    std::vector<Bytes> bands;
    for (int top = 0; top < picture.rows; top += kMaxRasterBandRows) {
        const int rows = std::min(kMaxRasterBandRows, picture.rows - top);
        auto band = RasterBitImageHead(mode, picture.rowBytes, rows);
        if (!band)
            return std::nullopt;
        const std::uint8_t* from = picture.data + static_cast<long>(top) * picture.rowBytes;
        band->insert(band->end(), from, from + static_cast<long>(rows) * picture.rowBytes);
        bands.push_back(std::move(*band));
    }
    if (bands.empty())
        return std::nullopt;
    return bands;
}

// One row doubled across: each dot twice, the left half of a byte becoming a
// whole byte.
Bytes DoubledRow(const std::uint8_t* row, int rowBytes) {
    Bytes doubled;
    doubled.reserve(static_cast<std::size_t>(rowBytes) * 2);
    for (int i = 0; i < rowBytes; ++i) {
        for (const int half : {4, 0}) {
            std::uint8_t wide = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if ((row[i] >> (half + bit)) & 1)
                    wide |= static_cast<std::uint8_t>(3 << (2 * bit));
            }
            doubled.push_back(wide);
        }
    }
    return doubled;
}

// Star Line Mode: raster mode, a `b` row per dot row (the raster commands
// have no scaling, so a double size doubles the dots here), then quitting,
// which prints the rows and feeds without a cut.
std::optional<std::vector<Bytes>> StarPicture(const RasterPicture& picture, int mode) {
    if (!ValidScaling(mode) || picture.rows < 1 || picture.rowBytes < 1)
        return std::nullopt;
    const bool wide = mode == kDoubleWidth || mode == kDoubleWidthAndHeight;
    const bool tall = mode == kDoubleHeight || mode == kDoubleWidthAndHeight;
    std::vector<Bytes> commands{StarEnterRasterCommand(), StarRasterFormFeedOnlyCommand()};
    for (int y = 0; y < picture.rows; ++y) {
        const std::uint8_t* row = picture.data + static_cast<long>(y) * picture.rowBytes;
        const Bytes dots =
            wide ? DoubledRow(row, picture.rowBytes) : Bytes(row, row + picture.rowBytes);
        auto line = StarRasterRowHead(static_cast<int>(dots.size()));
        if (!line)
            return std::nullopt;
        line->insert(line->end(), dots.begin(), dots.end());
        commands.push_back(*line);
        if (tall)
            commands.push_back(*line);
    }
    commands.push_back(StarQuitRasterCommand());
    return commands;
}

constexpr FamilyCommands kFamilies[] = {
    {
        .family = PrinterFamily::EscPos,
        .name = "escpos",
        .ramLogos = true,
        .nvGraphics = true,
        .escPosQuestions = true,
        .registerLogos = DefineFlashLogosCommand,
        .afterRegistration = Nothing,
        .printStoredLogo = PrintFlashLogoCommand,
        .beforePrint = CancelCommand,  // CAN: page mode's data goes
        .heightBeforeLogo = true,
        .formFeedAtEnd = true,
        .alignment = JustificationCommand,
        .feedAndCut = FeedAndCutCommand,
        .picture = EscPosPicture,
    },
    {
        .family = PrinterFamily::StarLine,
        .name = "star-line",
        .ramLogos = false,
        .nvGraphics = false,
        .escPosQuestions = false,
        .registerLogos = StarRegisterLogosCommand,
        .afterRegistration = StarResetCommand,  // the printer asks a reset after registering
        .printStoredLogo = StarPrintLogoCommand,
        .beforePrint = Nothing,
        .heightBeforeLogo = false,  // ESC FS p feeds the logo's height itself
        .formFeedAtEnd = false,     // FF feeds a whole page in Star Line Mode
        .alignment = StarAlignmentCommand,
        .feedAndCut = StarFeedAndCutCommand,
        .picture = StarPicture,
    },
};

}  // namespace

const FamilyCommands& CommandsOf(PrinterFamily family) {
    for (const FamilyCommands& f : kFamilies) {
        if (f.family == family)
            return f;
    }
    return kFamilies[0];
}

const char* FamilyName(PrinterFamily family) {
    return CommandsOf(family).name;
}

std::optional<PrinterFamily> FamilyNamed(std::string_view name) {
    for (const FamilyCommands& f : kFamilies) {
        if (name == f.name)
            return f.family;
    }
    return std::nullopt;
}

std::vector<PrinterFamily> AllFamilies() {
    std::vector<PrinterFamily> all;
    for (const FamilyCommands& f : kFamilies)
        all.push_back(f.family);
    return all;
}

}  // namespace stampa
