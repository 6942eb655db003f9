/*
 * Tests turning 1-bit BMP files into column images, where each of the stride*8 columns holds
 * `bands` bytes of eight vertical dots with the top dot in the high bit. Stride is the width in
 * bytes rounded up to a multiple of four: 8 dots give 4, 33 give 8, 2017 give 256. The picture
 * sits at the bottom of its bands, and columns past the bitmap's width are blank. The tests also
 * cover BMP header quirks, refused files, the command size limits, and the as-printed rendering of
 * dots.
 */
#include "logos/column_image.h"

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "logos/print_look.h"
#include "support/bmp_files.h"

namespace stampa {
namespace {

using test::Bmp1;
using Bytes = std::vector<std::uint8_t>;

// A failed decode fails the test with the error code, and an empty image is returned so the checks
// that follow fail instead of crashing.
ColumnImage Load(const Bytes& file) {
    ColumnImageError error = ColumnImageError::None;
    auto image = ColumnImageFromBytes(file, &error);
    EXPECT_TRUE(image) << static_cast<int>(error);
    return image ? *image : ColumnImage{};
}

// The data is column-major: column x is the `bands` bytes starting at x * bands.
Bytes Column(const ColumnImage& image, int x) {
    const auto at = image.data.begin() + x * image.bands;
    return Bytes(at, at + image.bands);
}

// The check runs to stride * 8, the padded width, not to the bitmap's own width.
bool AllBlank(const ColumnImage& image, int fromColumn) {
    for (int x = fromColumn; x < image.stride * 8; ++x)
        for (std::uint8_t b : Column(image, x))
            if (b != 0)
                return false;
    return true;
}

auto All = [](int, int) { return true; };

TEST(ColumnImage, ThirtyTwoByEightHasOneBandOfFourBytes) {
    const ColumnImage image = Load(Bmp1(32, 8, [](int, int) { return false; }));
    EXPECT_EQ(image.stride, 4);
    EXPECT_EQ(image.bands, 1);
    EXPECT_EQ(image.data.size(), 32u);
    EXPECT_TRUE(AllBlank(image, 0));
}

// Stride 4 gives 32 columns: 8 bytes of 0xFF for the picture, then 24 blank padding bytes.
TEST(ColumnImage, AllBlackEightByEight) {
    const ColumnImage image = Load(Bmp1(8, 8, All));
    Bytes want(8, 0xFF);
    want.resize(32, 0x00);
    EXPECT_EQ(image.data, want);
}

// 16 rows make 2 bands, and the top-left dot is bit 0x80 of column 0's first byte.
TEST(ColumnImage, TopLeftDotIsTheHighBitOfColumnZero) {
    const ColumnImage image = Load(Bmp1(16, 16, [](int x, int y) { return x == 0 && y == 0; }));
    EXPECT_EQ(Column(image, 0), (Bytes{0x80, 0x00}));
    EXPECT_TRUE(AllBlank(image, 1));
}

// 10 rows need 2 bands with 6 spare dots. The spare dots go at the top of the first band, so its
// low bits 0x03 hold rows 0 and 1 and the second band holds rows 2 to 9.
TEST(ColumnImage, TenRowsFillTheFirstBandFromBelow) {
    const ColumnImage image = Load(Bmp1(8, 10, All));
    EXPECT_EQ(image.bands, 2);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Column(image, x), (Bytes{0x03, 0xFF})) << x;
    EXPECT_TRUE(AllBlank(image, 8));
}

TEST(ColumnImage, OddWidthsAreMaskedAndPaddedWithBlank) {
    // 33 wide, every pixel black: columns 0..32 full, the rest of the 64 blank.
    const ColumnImage wide = Load(Bmp1(33, 8, All));
    EXPECT_EQ(wide.stride, 8);
    EXPECT_EQ(Column(wide, 32), Bytes{0xFF});
    EXPECT_TRUE(AllBlank(wide, 33));
    const ColumnImage narrow = Load(Bmp1(1, 8, All));
    EXPECT_EQ(Column(narrow, 0), Bytes{0xFF});
    EXPECT_TRUE(AllBlank(narrow, 1));
}

TEST(ColumnImage, AnFShapeKeepsItsOrientation) {
    // An F: the stem at x = 0, bars at y = 0 (x < 5) and y = 2 (x < 3).
    auto f = [](int x, int y) { return x == 0 || (y == 0 && x < 5) || (y == 2 && x < 3); };
    // A negative BMP height marks a top-down file; both row orders must give the same columns.
    for (int h : {8, -8}) {  // bottom-up and top-down files print the same
        const ColumnImage image = Load(Bmp1(7, h, f));
        EXPECT_EQ(Column(image, 0), Bytes{0xFF}) << h;
        // Rows 0 and 2 are bits 7 and 5: 0x80 + 0x20 = 0xA0.
        EXPECT_EQ(Column(image, 1), Bytes{0xA0}) << h;  // rows 0 and 2
        EXPECT_EQ(Column(image, 4), Bytes{0x80}) << h;
        EXPECT_EQ(Column(image, 5), Bytes{0x00}) << h;
    }
}

TEST(ColumnImage, DotsAreDarkPixelsWhateverThePaletteOrder) {
    auto diagonal = [](int x, int y) { return x == y; };
    // Whichever palette index is dark, the dark pixels become dots.
    EXPECT_EQ(Load(Bmp1(8, 8, diagonal, /*darkIsOne=*/true)).data, Load(Bmp1(8, 8, diagonal)).data);
}

TEST(ColumnImage, RowsComeFromThePixelOffsetWhateverTheSizeField) {
    Bytes file = Bmp1(8, 8, All);
    // Offset 34 is the BMP header's image-size field, and zero there must not stop the rows from
    // being read.
    stampa::WriteU32(&file[34], 0);  // image size left 0, as many writers do
    EXPECT_EQ(Load(file).data, Load(Bmp1(8, 8, All)).data);
    Bytes gap(file.begin(), file.begin() + 62);
    // Offset 10 is the pixel-data offset; moving it to 70 leaves an 8-byte 0xEE gap after the
    // 62-byte header and palette, which decoding must skip.
    stampa::WriteU32(&gap[10], 70);
    gap.resize(70, 0xEE);
    gap.insert(gap.end(), file.begin() + 62, file.end());
    EXPECT_EQ(Load(gap).data, Load(Bmp1(8, 8, All)).data);
}

TEST(ColumnImage, BytesMissingAtTheEndPrintBlank) {
    Bytes file = Bmp1(8, 8, All);
    // Each 8-dot row is padded to 4 bytes. The file stores its bottom row first, so keeping 16
    // bytes keeps rows 4 to 7, which are the low bits 0x0F.
    file.resize(62 + 4 * 4);  // the bottom four rows only
    const ColumnImage image = Load(file);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Column(image, x), Bytes{0x0F}) << x;
}

TEST(ColumnImage, RefusesWhatIsNoMonochromePicture) {
    ColumnImageError error = ColumnImageError::None;
    EXPECT_FALSE(ColumnImageFromBytes(test::BmpHeader(8, 8, 24), &error));
    EXPECT_EQ(error, ColumnImageError::NotMonochromeBmp);
    Bytes zeroWidth = Bmp1(8, 8, All);
    // Offset 18 is the BMP width field.
    stampa::WriteI32(&zeroWidth[18], 0);
    EXPECT_FALSE(ColumnImageFromBytes(zeroWidth, &error));
    EXPECT_EQ(error, ColumnImageError::NoPixels);
    // 30 zero bytes are too short to be a BMP, so the file is refused.
    EXPECT_FALSE(ColumnImageFromBytes(Bytes(30, 0), &error));
    EXPECT_FALSE(LoadColumnImage("/nonexistent/logo.bmp", &error));
    EXPECT_EQ(error, ColumnImageError::CannotOpen);
}

TEST(ColumnImage, CommandLimits) {
    EXPECT_TRUE(FitsFlashCommand(1023, 288));
    // The first argument is a stride in bytes, which is why the widths that round up to 1024 fall
    // outside the flash limit.
    EXPECT_FALSE(FitsFlashCommand(1024, 1));  // widths 8161..8184 round up to 1024 bytes
    EXPECT_FALSE(FitsFlashCommand(4, 289));
    EXPECT_TRUE(FitsRamCommand(255, 255));
    // Width 2017 rounds up to a stride of 256, one byte over the RAM limit.
    EXPECT_FALSE(FitsRamCommand(256, 1));  // 2017 dots wide
    EXPECT_EQ(StrideOf(2017), 256);
    EXPECT_EQ(StrideOf(8161), 1024);
}

}  // namespace
// One dark dot among white ones, drawn as printed: its middle is ink, its
// cell's corners only partly (the dot is round), the next cell's far side and
// the picture's corners paper; a larger dot reaches further.
TEST(PrintLook, ADotIsRoundAndSpreadsWithItsDiameter) {
    // The single set bit in the middle row is the one dark dot. At scale 4 the 3-dot picture is 12
    // pixels wide, and the dot's cell covers pixels 4 to 7.
    RowImage one{3, 3, 1, {0x00, 0x40, 0x00}};
    const auto red = [](const RgbPicture& p, int x, int y) {
        // Pixels are 3 bytes each in rows of `width` pixels; this reads the first, red, byte.
        return p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 3];
    };
    const RgbPicture small = RenderAsPrinted(one, 4, 1.3);
    ASSERT_EQ(small.width, 12);
    EXPECT_EQ(red(small, 5, 5), 38) << "the middle: ink";
    EXPECT_EQ(red(small, 0, 0), 246) << "the corner of the picture: paper";
    // (4,4) is the cell's corner, which the round dot only partly covers. (3,5) lies just outside
    // the cell and (2,5) one pixel further out.
    EXPECT_GT(red(small, 4, 4), 38) << "the corner of the dot's cell: not wholly ink";
    EXPECT_LT(red(small, 3, 5), 246) << "spread past its cell";
    EXPECT_EQ(red(small, 2, 5), 246);
    // The diameter for a setting of 70 is larger than 1.3, so the dot reaches (2,5), which stayed
    // paper for the small dot.
    const RgbPicture large = RenderAsPrinted(one, 4, PrintedDotDiameter(70));
    EXPECT_LT(red(large, 2, 5), 246) << "a printer kept lighter prints larger dots";
    // A 576 by 400 picture is drawn at scale 4, while an 8184 by 2304 picture is drawn at scale 1.
    EXPECT_EQ(AsPrintedScale(576, 400), 4);
    EXPECT_EQ(AsPrintedScale(8184, 2304), 1);
}

}  // namespace stampa
