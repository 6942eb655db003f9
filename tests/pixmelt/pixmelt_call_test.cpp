// The library as the program uses it: loaded by name, called
// through its exported `pixmelt` on BMP files in a temporary folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "common/bytes.h"
#include "common/library_loader.h"
#include "pixmelt/pixmelt.h"
#include "reference_pixmelt.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using stampa::ReadI32;
using stampa::ReadU32;
using stampa::test::Bmp1;
using stampa::test::Bmp24;
using stampa::test::BmpHeader;
using stampa::test::ReadFileBytes;
using stampa::test::Rgb;
using stampa::test::TempDir;
using stampa::test::WriteFileBytes;

// Asymmetric pictures that expose flips, channel swaps and odd widths.
Rgb FShape(int x, int y) {
    // The dots at x 2, at row 1 up to x 9 and at row 3 up to x 6 are red ink on blue. The ink is
    // not symmetric in either axis, so a flipped or mirrored output differs from the expected one.
    const bool ink = x == 2 || (y == 1 && x < 10) || (y == 3 && x < 7);
    return ink ? Rgb{230, 20, 20} : Rgb{10, 40, 200};
}
Rgb Photo(int x, int y) {
    // The sum is formed in int and then multiplied as unsigned, so the product wraps instead of
    // overflowing. Each n(shift) takes six bits of s (0..63) as noise on top of the ramps in x and
    // y, and c clamps every channel to 0..255.
    unsigned s = static_cast<unsigned>(x * 7919 + y * 104729) * 2654435761u;
    auto n = [&](int shift) { return static_cast<int>((s >> shift) & 63); };
    auto c = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return Rgb{c(x * 5 + n(3)), c(y * 9 + n(11)), c(200 - x * 2 - y + n(19))};
}
Rgb White(int, int) {
    return {255, 255, 255};
}
// A dark 'F' on white with a light grey band: white must stay white around it.
Rgb LogoOnWhite(int x, int y) {
    // FShape's ink is repeated every 12 dots across and every 6 rows down, and it is spotted by
    // its red value of 230. The 250 grey band lies only on row 5, not on every repeat.
    if (FShape(x % 12, y % 6).r == 230)
        return {20, 20, 20};
    return y == 5 ? Rgb{250, 250, 250} : Rgb{255, 255, 255};
}

class PixmeltCall : public ::testing::Test {
  protected:
    // The library is loaded once for the whole suite. release() hands the object to a raw static
    // pointer, which TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        library_ = stampa::LoadedLibrary::Load(PIXMELT_LIBRARY).release();
        ASSERT_NE(library_, nullptr) << PIXMELT_LIBRARY;
        // The exported symbol is found by name and cast to the PixmeltFunction signature. A
        // missing export stops the suite at the next assertion.
        convert_ = reinterpret_cast<PixmeltFunction>(library_->Symbol("pixmelt"));
        ASSERT_NE(convert_, nullptr);
    }
    static void TearDownTestSuite() { delete library_; }

    // out_ is zeroed before every call. That lets a test tell "no path written" (an empty Out())
    // from a path left over by an earlier call.
    int Run(const std::string& input, int method, int contrast = 0, int brightness = 0) {
        std::memset(out_, 0, sizeof out_);
        return convert_(input.c_str(), out_, method, contrast, brightness);
    }
    std::string Out() const { return std::string(out_); }
    // Every test reuses a few names, so each Write overwrites the previous file of that name in
    // the test's own folder.
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string path = dir_.File(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    // The 1-bit rows of a written output file.
    static std::vector<std::uint8_t> Rows(const std::string& path) {
        const auto bytes = ReadFileBytes(path);
        // The 62 skipped bytes are the 14-byte file header, the 40-byte info header and the 8-byte
        // two-colour palette, as WritesTheSixtyTwoByteHeaderAndPaddedRows lays them out.
        return {bytes.begin() + 62, bytes.end()};
    }

    static inline stampa::LoadedLibrary* library_ = nullptr;
    static inline PixmeltFunction convert_ = nullptr;
    char out_[PIXMELT_OUTPUT_PATH_SIZE];
    TempDir dir_;
};

TEST_F(PixmeltCall, RefusalsAndTheirOutputPaths) {
    // A file that cannot be opened gives -1 and leaves the path buffer empty.
    EXPECT_EQ(Run(dir_.File("absent.bmp"), 1), -1);
    EXPECT_EQ(Out(), "");

    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int result;
    };
    auto notBm = Bmp24(4, 4, White);
    // Changing byte 1 of the signature leaves a BMP that is otherwise valid, so only the magic
    // check can refuse it.
    notBm[1] = 'A';
    const Case cases[] = {
        {"not BM", notBm, -2},
        {"1-bit", Bmp1(8, 8, [](int, int) { return true; }), 2},
        {"compressed 1-bit", BmpHeader(8, 8, 1, 2), 2},
        {"8-bit", BmpHeader(8, 8, 8), -2},
        {"compressed 24-bit", BmpHeader(8, 8, 24, 1), -2},
        {"width 0", BmpHeader(0, 8, 24), -2},
        {"negative width", BmpHeader(-8, 8, 24), -2},
        {"height 0", BmpHeader(8, 0, 24), -2},
        {"54 zero bytes", std::vector<unsigned char>(54, 0), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes logo.bmp afresh, so the absence of logoTemp.bmp is checked for each
        // refusal on its own. A 1-bit input gives 2, even when compressed, and the other refusals
        // give -2. Either way the buffer holds the input path.
        const std::string input = Write("logo.bmp", c.bytes);
        EXPECT_EQ(Run(input, 1), c.result);
        EXPECT_EQ(Out(), input);
        EXPECT_FALSE(fs::exists(dir_.File("logoTemp.bmp")));
    }
}

TEST_F(PixmeltCall, HeadersAskingForAbsurdSizesFailWithoutTouchingTheBuffer) {
    // A 24-bit picture of 100000 by 100000 would need 300000-byte rows, 30 000 000 000 bytes in
    // all. The other two pairs push one side to the int32 limit, and the negative height marks a
    // top-down file.
    for (auto [w, h] : {std::pair{100000, 100000}, {INT32_MAX, 1}, {1, INT32_MIN}}) {
        const std::string input = Write("huge.bmp", BmpHeader(w, h, 24));
        EXPECT_EQ(Run(input, 1), -1) << w << " x " << h;
        EXPECT_EQ(Out(), "");
    }
}

TEST_F(PixmeltCall, MethodNoneHandsBackTheInputAndWritesNothing) {
    const std::string input = Write("shop.bmp", Bmp24(5, 3, FShape));
    // Method -1 is accepted (result 1) but converts nothing. The caller gets its own path back.
    EXPECT_EQ(Run(input, -1), 1);
    EXPECT_EQ(Out(), input);
    EXPECT_FALSE(fs::exists(dir_.File("shopTemp.bmp")));
}

// The derived name is the input path with its last four characters removed and "Temp.bmp" added.
// ".../shop.bmp" becomes ".../shopTemp.bmp", and ".../shop" loses "shop" itself, leaving
// ".../Temp.bmp".
TEST_F(PixmeltCall, DerivedNamesDropTheLastFourCharacters) {
    const std::string shop = Write("shop.bmp", Bmp24(5, 3, FShape));
    EXPECT_EQ(Run(shop, 0), 1);
    EXPECT_EQ(Out(), dir_.File("shopTemp.bmp"));
    EXPECT_TRUE(fs::exists(Out()));
    // Overwriting the first output with a 24-bit picture makes the second call convert it rather
    // than refuse it as 1-bit.
    const std::string again = Write("shopTemp.bmp", Bmp24(5, 3, FShape));  // 24-bit once more
    EXPECT_EQ(Run(again, 0), 1);
    EXPECT_EQ(Out(), dir_.File("shopTempTemp.bmp"));
    const std::string bare = Write("shop", Bmp24(5, 3, FShape));
    EXPECT_EQ(Run(bare, 0), 1);
    EXPECT_EQ(Out(), dir_.File("Temp.bmp"));
}

TEST_F(PixmeltCall, NamesThatCannotBeDerivedLeaveTheBufferEmpty) {
    const fs::path saved = fs::current_path();
    // The working directory changes so that the relative name "a.bm" can be used. Its four
    // characters are all removed, leaving no stem, and the call returns -1. The old directory is
    // restored after the checks.
    fs::current_path(dir_.Path());
    WriteFileBytes("a.bm", Bmp24(5, 3, FShape));
    EXPECT_EQ(Run("a.bm", 1), -1);
    EXPECT_EQ(Out(), "");
    fs::current_path(saved);

    // A path of 497 characters: its derived name needs 501 bytes with the zero.
    std::string folder = dir_.Path().string();
    // Each step adds 41 characters until the folder path reaches at least 420. The file name is
    // then sized so the whole path is exactly 497 characters.
    while (folder.size() < 420)
        folder += "/" + std::string(40, 'd');
    fs::create_directories(folder);
    // The 5 covers the "/" before the name, and the 4 of ".bmp" close it.
    const std::string input = folder + "/" + std::string(497 - folder.size() - 5, 'n') + ".bmp";
    ASSERT_EQ(input.size(), 497u);
    WriteFileBytes(input, Bmp24(5, 3, FShape));
    EXPECT_EQ(Run(input, 1), -1);
    EXPECT_EQ(Out(), "");
}

TEST_F(PixmeltCall, OutputThatCannotBeWrittenLeavesTheOldOneAndNoDebris) {
    const std::string input = Write("shop.bmp", Bmp24(5, 3, FShape));
    // A folder already sits at the derived output path, so the file cannot be written there. The
    // buffer still names that path.
    fs::create_directories(dir_.File("shopTemp.bmp/keep"));  // a folder stands in the way
    EXPECT_EQ(Run(input, 1), -1);
    EXPECT_EQ(Out(), dir_.File("shopTemp.bmp"));
    EXPECT_TRUE(fs::is_directory(dir_.File("shopTemp.bmp/keep")));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.Path()))
        ++entries;
    // Only shop.bmp and the blocking folder remain, so no temporary file was left behind.
    EXPECT_EQ(entries, 2);
}

TEST_F(PixmeltCall, WritesTheSixtyTwoByteHeaderAndPaddedRows) {
    // Width 33 needs 33 bits per row, padded to 8 bytes. Five rows make 40 bytes, and with the
    // header the file is 102 bytes, as the want vector's size field says.
    const std::string input = Write("odd.bmp", Bmp24(33, 5, Photo));
    ASSERT_EQ(Run(input, 3), 1);
    const auto bytes = ReadFileBytes(Out());
    ASSERT_EQ(bytes.size(), 62u + 8 * 5);
    const std::vector<unsigned char> want = {
        'B', 'M', 102, 0, 0,    0,    0,    0, 0, 0, 62, 0, 0, 0,  // file header
        40,  0,   0,   0, 33,   0,    0,    0, 5, 0, 0,  0, 1, 0, 1, 0, 0, 0, 0, 0,
        40,  0,   0,   0, 0,    0,    0,    0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
        0,   0,   0,   0, 0xFF, 0xFF, 0xFF, 0};                                      // palette
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 62), want);
    for (int row = 0; row < 5; ++row) {
        const unsigned char* r = &bytes[62 + 8 * row];
        // Pixel 32 is the top bit of byte 4. Its seven lower bits and bytes 5 to 7 are row padding
        // and must be zero.
        EXPECT_EQ(r[4] & 0x7F, 0) << "bits past pixel 32 stay clear";
        EXPECT_EQ(r[5] | r[6] | r[7], 0);
    }
}

TEST_F(PixmeltCall, UnknownMethodWritesAnAllBlackPicture) {
    // Width 9 still takes a 4-byte row, so 4 rows give 16 zero bytes. Bytes 18 and 22 hold the
    // info header's width and height.
    const std::string input = Write("seven.bmp", Bmp24(9, 4, White));
    ASSERT_EQ(Run(input, 7), 1);
    const auto bytes = ReadFileBytes(Out());
    EXPECT_EQ(ReadI32(&bytes[18]), 9);
    EXPECT_EQ(ReadI32(&bytes[22]), 4);
    EXPECT_EQ(Rows(Out()), std::vector<std::uint8_t>(16, 0));
}

// The second file has the same picture stored top-down, marked by its negative height. The output
// keeps that sign, so its rows appear in file order reversed against the bottom-up one.
TEST_F(PixmeltCall, TopDownInputStaysTopDown) {
    const std::string up = Write("up.bmp", Bmp24(13, 7, FShape));
    const std::string down = Write("down.bmp", Bmp24(13, -7, FShape));
    ASSERT_EQ(Run(up, 0), 1);
    const auto upRows = Rows(Out());
    ASSERT_EQ(Run(down, 0), 1);
    const auto downBytes = ReadFileBytes(Out());
    EXPECT_EQ(ReadI32(&downBytes[22]), -7);
    const auto downRows = Rows(Out());
    ASSERT_EQ(upRows.size(), downRows.size());
    for (int r = 0; r < 7; ++r) {  // threshold has no phase: the same rows, in reverse order
        EXPECT_TRUE(std::equal(upRows.begin() + 4 * r, upRows.begin() + 4 * r + 4,
                               downRows.begin() + 4 * (6 - r)));
    }
}

// Copying 54 header bytes, pointing the pixel offset at byte 138 and the header size at 124, then
// padding with zeros to 138 gives the same pixels behind a larger header. Method 2 must give
// identical rows.
TEST_F(PixmeltCall, PixelsAreTakenFromTheirOffset) {
    // A BMP with a 124-byte info header, as modern tools write it.
    auto plain = Bmp24(13, 7, FShape);
    std::vector<unsigned char> modern(plain.begin(), plain.begin() + 54);
    stampa::WriteU32(&modern[10], 138);
    stampa::WriteU32(&modern[14], 124);
    modern.resize(138, 0);
    modern.insert(modern.end(), plain.begin() + 54, plain.end());
    ASSERT_EQ(Run(Write("plain.bmp", plain), 2), 1);
    const auto want = Rows(Out());
    ASSERT_EQ(Run(Write("modern.bmp", modern), 2), 1);
    EXPECT_EQ(Rows(Out()), want);

    auto pastEnd = plain;  // an offset outside the file: the rows start after the headers
    stampa::WriteU32(&pastEnd[10], 100000);
    ASSERT_EQ(Run(Write("past.bmp", pastEnd), 2), 1);
    EXPECT_EQ(Rows(Out()), want);
}

TEST_F(PixmeltCall, MissingPixelsOfAShortFileReadAsBlack) {
    // A width of 16 gives 48-byte pixel rows, so the cut keeps only file rows 0 to 7. Output rows
    // follow the same file order: rows 8 to 15 have no pixels and must be black. White row 0 is
    // all set, at 0xFF.
    auto white = Bmp24(16, 16, White);
    white.resize(54 + 48 * 8);  // only the first 8 file rows
    ASSERT_EQ(Run(Write("short.bmp", white), 1), 1);
    const auto rows = Rows(Out());
    for (int r = 8; r < 16; ++r) {
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(rows[4 * r + b], 0) << "row " << r;
    }
    EXPECT_EQ(rows[0], 0xFF);
}

// White stays white and black stays black in every method; under the
// threshold a picture of one luminance is white from 128 up, black below.
TEST_F(PixmeltCall, FlatPicturesPrintWhollyWhiteOrBlack) {
    // A 32-by-32 picture has 4-byte 1-bit rows, so 128 bytes are compared. Pale blue (200, 230,
    // 255) has luminance (299*255 + 587*230 + 114*200) / 1000 = 234, so it prints white.
    struct Flat {
        const char* name;
        Rgb colour;
        int method;
        std::uint8_t expected;  // every byte of the 1-bit rows
    };
    const Flat flats[] = {
        {"white", {255, 255, 255}, 0, 0xFF}, {"white", {255, 255, 255}, 1, 0xFF},
        {"white", {255, 255, 255}, 2, 0xFF}, {"white", {255, 255, 255}, 3, 0xFF},
        {"black", {0, 0, 0}, 0, 0x00},       {"black", {0, 0, 0}, 1, 0x00},
        {"black", {0, 0, 0}, 2, 0x00},       {"black", {0, 0, 0}, 3, 0x00},
        {"light", {200, 200, 200}, 0, 0xFF}, {"pale blue", {200, 230, 255}, 0, 0xFF},
        {"mid", {128, 128, 128}, 0, 0xFF},   {"just dark", {127, 127, 127}, 0, 0x00},
        {"grey", {90, 90, 90}, 0, 0x00},
    };
    for (const Flat& f : flats) {
        SCOPED_TRACE(::testing::Message() << f.name << " method " << f.method);
        // The colour is copied out so the lambda can capture it by value, which Bmp24 can call
        // later.
        const Rgb colour = f.colour;
        const std::string input =
            Write("flat.bmp", Bmp24(32, 32, [colour](int, int) { return colour; }));
        ASSERT_EQ(Run(input, f.method), 1);
        EXPECT_EQ(Rows(Out()), std::vector<std::uint8_t>(128, f.expected));
    }
}

// pixel is a plain function pointer, so every picture needs a capture-free generator such as
// FShape or Photo.
struct Picture {
    const char* name;
    int width, height;
    Rgb (*pixel)(int, int);
};

// Every method at several settings, against the plain transcription, on
// pictures with odd widths, a single row, and rows wider than 1500 dots.
TEST_F(PixmeltCall, EveryMethodMatchesThePlainTranscription) {
    const Picture pictures[] = {
        {"F", 13, 7, FShape},      {"photo", 37, 23, Photo},
        {"one row", 29, 1, Photo}, {"one column", 1, 17, Photo},
        {"wide", 1601, 3, Photo},  {"logo on white", 40, 19, LogoOnWhite},
    };
    // Each pair is contrast and then brightness. ±100 reaches the ends of both scales, and -28
    // gives a contrast whose square root, used by AroundMean, is not whole.
    const int settings[][2] = {{0, 0},    {-100, 0},  {100, 0},  {-20, 15},
                               {50, -30}, {-28, 100}, {1, -100}, {-1, 1}};
    for (const Picture& p : pictures) {
        const auto file = Bmp24(p.width, p.height, p.pixel);
        const std::string input = Write(std::string(p.name) + ".bmp", file);
        for (int method = 0; method <= 3; ++method) {
            for (const auto& s : settings) {
                SCOPED_TRACE(::testing::Message() << p.name << " method " << method << " contrast "
                                                  << s[0] << " brightness " << s[1]);
                ASSERT_EQ(Run(input, method, s[0], s[1]), 1);
                // The reference is handed the bytes from offset 54 onward, taking Bmp24's pixel
                // rows to start right after a 54-byte header.
                EXPECT_EQ(Rows(Out()), melt::reference::Convert(&file[54], p.width, p.height,
                                                                method, s[0], s[1]));
            }
        }
    }
}

TEST_F(PixmeltCall, ErrorDiffusionRunsRowZeroRightToLeft) {
    // One row, luminance 100 everywhere, scanned from x = 7 leftwards:
    // x7 100 black (carries 37), x6 137 white (-44), x5 56 black (21),
    // x4 121 black (45), x3 145 white (-41), x2 59 black (22), x1 122 black (45),
    // x0 145 white. Scanned the other way the pattern would be mirrored.
    const std::string input = Write("row.bmp", Bmp24(8, 1, [](int, int) {
                                        return Rgb{100, 100, 100};
                                    }));
    ASSERT_EQ(Run(input, 3), 1);
    // The most significant bit is x = 0. So 0b10010010 marks x 0, 3 and 6 white, matching the
    // right-to-left trace above.
    EXPECT_EQ(Rows(Out())[0], 0b10010010);
}

}  // namespace
