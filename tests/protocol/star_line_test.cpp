// Star Line Mode's logo commands and the family table. The expected bytes are
// the "[Code] Hexadecimal" lines of Star's "STAR Line Mode Command
// Specifications" (the page of each command is named in its case).
#include "protocol/star_line.h"
#include "protocol/printer_family.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace stampa {
namespace {

struct ByteCase {
    const char* what;
    std::optional<Bytes> built;
    std::optional<Bytes> expected;  // nullopt: the command cannot carry it
};

TEST(StarLineCommands, BytesAndLimitsAsTheSpecificationGivesThem) {
    const ByteCase cases[] = {
        {"3-115 register logo: 1B 1C 71 n", StarRegisterLogosCommand(3),
         Bytes{0x1B, 0x1C, 0x71, 3}},
        {"3-115 n up to 255", StarRegisterLogosCommand(255), Bytes{0x1B, 0x1C, 0x71, 0xFF}},
        {"3-115 n from 1", StarRegisterLogosCommand(0), std::nullopt},
        {"3-115 n past 255", StarRegisterLogosCommand(256), std::nullopt},
        {"3-117 print logo: 1B 1C 70 n m", StarPrintLogoCommand(kDoubleWidthAndHeight, 2),
         Bytes{0x1B, 0x1C, 0x70, 2, 3}},
        {"3-117 m 0..3", StarPrintLogoCommand(4, 1), std::nullopt},
        {"3-117 n 1..255", StarPrintLogoCommand(0, 0), std::nullopt},
        {"3-42 position alignment: 1B 1D 61 n", StarAlignmentCommand(LogoAlign::Center),
         Bytes{0x1B, 0x1D, 0x61, 1}},
        {"3-60 auto-cutter, feed then partial cut: 1B 64 3", StarFeedAndCutCommand(),
         Bytes{0x1B, 0x64, 3}},
        {"3-87 reset printer: 1B 3F 0A 00", StarResetCommand(), Bytes{0x1B, 0x3F, 0x0A, 0x00}},
        {"3-91 enter raster mode: 1B 2A 72 41", StarEnterRasterCommand(),
         Bytes{0x1B, 0x2A, 0x72, 0x41}},
        {"3-92 quit raster mode: 1B 2A 72 42", StarQuitRasterCommand(),
         Bytes{0x1B, 0x2A, 0x72, 0x42}},
        {"3-94 raster EOT mode 1 in ASCII digits: 1B 2A 72 45 n 00",
         StarRasterFormFeedOnlyCommand(), Bytes{0x1B, 0x2A, 0x72, 0x45, '1', 0x00}},
        {"3-74 raster row: 62 n1 n2", StarRasterRowHead(300), Bytes{0x62, 300 % 256, 300 / 256}},
        {"3-74 k at least 1", StarRasterRowHead(0), std::nullopt},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.built, c.expected);
    }
}

// An asymmetric picture, 'F' in a 10-dot-wide box: the top row full, the
// middle row half, the left column always.
std::vector<std::uint8_t> FRows() {
    return {
        0xFF, 0xC0,  // ##########
        0xC0, 0x00,  // ##
        0xFC, 0x00,  // ######
        0xC0, 0x00,  // ##
    };
}

TEST(PrinterFamilies, EachFamilyHasItsOwnCommandsThroughOneTable) {
    for (const PrinterFamily family : AllFamilies())
        EXPECT_EQ(FamilyNamed(FamilyName(family)), family);
    EXPECT_FALSE(FamilyNamed("star"));
    const FamilyCommands& escpos = CommandsOf(PrinterFamily::EscPos);
    const FamilyCommands& star = CommandsOf(PrinterFamily::StarLine);
    EXPECT_EQ(escpos.registerLogos(2), (Bytes{0x1C, 0x71, 2}));
    EXPECT_EQ(star.registerLogos(2), (Bytes{0x1B, 0x1C, 0x71, 2}));
    EXPECT_EQ(star.printStoredLogo(0, 1), (Bytes{0x1B, 0x1C, 0x70, 1, 0}));
    EXPECT_TRUE(escpos.afterRegistration().empty());
    EXPECT_EQ(star.afterRegistration(), StarResetCommand());
    EXPECT_TRUE(escpos.ramLogos && escpos.nvGraphics);
    EXPECT_FALSE(star.ramLogos || star.nvGraphics) << "Star Line Mode has registered logos only";
}

TEST(PrinterFamilies, StarPicturesAreRasterRowsDoubledByTheDotsThemselves) {
    const std::vector<std::uint8_t> f = FRows();
    const RasterPicture picture{2, 4, f.data()};
    const auto normal = CommandsOf(PrinterFamily::StarLine).picture(picture, kNormalSize);
    ASSERT_TRUE(normal);
    ASSERT_EQ(normal->size(), 2u + 4u + 1u);
    EXPECT_EQ(normal->front(), StarEnterRasterCommand());
    EXPECT_EQ((*normal)[1], StarRasterFormFeedOnlyCommand()) << "no cut between pictures";
    EXPECT_EQ((*normal)[2], (Bytes{0x62, 2, 0, 0xFF, 0xC0}));
    EXPECT_EQ((*normal)[4], (Bytes{0x62, 2, 0, 0xFC, 0x00}));
    EXPECT_EQ(normal->back(), StarQuitRasterCommand());

    const auto big = CommandsOf(PrinterFamily::StarLine).picture(picture, kDoubleWidthAndHeight);
    ASSERT_TRUE(big);
    ASSERT_EQ(big->size(), 2u + 8u + 1u);
    // ##########  ->  ####################, every row twice
    EXPECT_EQ((*big)[2], (Bytes{0x62, 4, 0, 0xFF, 0xFF, 0xF0, 0x00}));
    EXPECT_EQ((*big)[3], (*big)[2]);
    // ######  ->  ############
    EXPECT_EQ((*big)[6], (Bytes{0x62, 4, 0, 0xFF, 0xF0, 0x00, 0x00}));

    // ESC/POS: one GS v 0 band, the printer scaling it.
    const auto escpos = CommandsOf(PrinterFamily::EscPos).picture(picture, kDoubleWidth);
    ASSERT_TRUE(escpos);
    ASSERT_EQ(escpos->size(), 1u);
    EXPECT_EQ(escpos->front(), (Bytes{0x1D, 0x76, 0x30, 1, 2, 0, 4, 0, 0xFF, 0xC0, 0xC0, 0x00, 0xFC,
                                      0x00, 0xC0, 0x00}));
    EXPECT_FALSE(CommandsOf(PrinterFamily::StarLine).picture(picture, 4)) << "no such size";
}

// A registered logo's block is FS q's (3-116, "Relationship of logo and
// registered data": the width in bytes of 8 dots, the height in bytes of 8
// dots down, the data a column of those bytes at a time, MSB on top).
TEST(StarLineCommands, RegisteredLogoBlocksFitTheWidthsInWholeBytes) {
    struct Width {
        int dots;
        Bytes header;  // for a logo 16 dots tall
    };
    for (const Width& w :
         {Width{10, {2, 0, 2, 0}}, Width{13, {2, 0, 2, 0}}, Width{26, {4, 0, 2, 0}}}) {
        SCOPED_TRACE(w.dots);
        EXPECT_EQ(FlashLogoHeader((w.dots + 7) / 8, 16 / 8), w.header);
    }
    EXPECT_FALSE(FlashLogoHeader(1024, 1)) << "3-115: x up to 1023";
    EXPECT_FALSE(FlashLogoHeader(1, 289)) << "3-115: y up to 288";
}

}  // namespace
}  // namespace stampa
