// The methods for thermal paper, through the exported `pixmelt_convert`
// where the call matters and on in-memory pictures where Auto's reading does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/library_loader.h"
#include "pixmelt/pixmelt.h"
#include "pixmelt/thermal.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"

namespace {

using stampa::test::Bmp24;
using stampa::test::ReadFileBytes;
using stampa::test::Rgb;
using stampa::test::TempDir;
using stampa::test::WriteFileBytes;

Rgb Grey(int v) {
    const auto c = static_cast<unsigned char>(v);
    return {c, c, c};  // luminance v exactly
}

class PixmeltConvert : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        library_ = stampa::LoadedLibrary::Load(PIXMELT_LIBRARY).release();
        ASSERT_NE(library_, nullptr);
        convert_ = reinterpret_cast<PixmeltConvertFunction>(library_->Symbol("pixmelt_convert"));
        classic_ = reinterpret_cast<PixmeltFunction>(library_->Symbol("pixmelt"));
        ASSERT_NE(convert_, nullptr);
    }
    static void TearDownTestSuite() { delete library_; }

    int Run(const std::string& input, int method, int tone = 0, int contrast = 0,
            int brightness = 0) {
        std::memset(out_, 0, sizeof out_);
        PixmeltOptions o{};
        o.size = sizeof o;
        o.inputPath = input.c_str();
        o.outputPath = out_;
        o.method = method;
        o.contrast = contrast;
        o.brightness = brightness;
        o.tone = tone;
        return convert_(&o);
    }
    std::string Write(const std::vector<unsigned char>& bytes) {
        const std::string path = dir_.File("in.bmp");
        WriteFileBytes(path, bytes);
        return path;
    }
    // The 1-bit rows of the output, picture row 0 (the top) first, one byte each
    // (pictures up to 8 dots wide).
    std::vector<std::uint8_t> TopDown(int rows, bool bottomUp) const {
        const auto bytes = ReadFileBytes(out_);
        std::vector<std::uint8_t> r;
        for (int i = 0; i < rows; ++i)
            r.push_back(bytes[62 + 4 * (bottomUp ? rows - 1 - i : i)]);
        return r;
    }

    static inline stampa::LoadedLibrary* library_ = nullptr;
    static inline PixmeltConvertFunction convert_ = nullptr;
    static inline PixmeltFunction classic_ = nullptr;
    char out_[PIXMELT_OUTPUT_PATH_SIZE];
    TempDir dir_;
};

// A 4x4 ramp of luminance 32, 96, 160, 224 across, worked by hand (the error
// shares written out dot by dot): Floyd–Steinberg runs row 0 left to right and
// row 1 back; Atkinson keeps its lighter share of white. The same picture
// stored bottom-up gives the same dots: both scan from the picture's top.
TEST_F(PixmeltConvert, GreyRampMatchesTheHandWorkedDots) {
    const auto ramp = [](int x, int) { return Grey(32 + 64 * x); };
    struct Case {
        int method;
        std::vector<std::uint8_t> rows;
    } cases[] = {
        {kPixmeltFloydSteinberg, {0x30, 0x50, 0x30, 0x30}},
        {kPixmeltAtkinson, {0x30, 0x30, 0x30, 0x70}},
        {kPixmeltThreshold50, {0x30, 0x30, 0x30, 0x30}},
    };
    for (const Case& c : cases) {
        for (int height : {-4, 4}) {
            SCOPED_TRACE(::testing::Message() << "method " << c.method << " height " << height);
            ASSERT_EQ(Run(Write(Bmp24(4, height, ramp)), c.method), kPixmeltWritten);
            EXPECT_EQ(TopDown(4, height > 0), c.rows);
        }
    }
}

// White stays white and black black in every method at every tone; a light
// tint vanishes under Atkinson and the 50 % threshold but dithers under
// Floyd–Steinberg; the tone makes a mid grey lighter or darker.
TEST_F(PixmeltConvert, FlatPicturesAndTones) {
    struct Flat {
        int grey, method, tone;
        int whiteDots;  // of 64
    } flats[] = {
        {255, 4, 60, 64},  {255, 4, 140, 64}, {255, 5, 140, 64}, {255, 6, 140, 64},
        {255, 7, 140, 64}, {255, 1, 140, 64}, {0, 4, 60, 0},     {0, 5, 60, 0},
        {0, 6, 60, 0},     {0, 7, 60, 0},     {240, 5, 0, 64},   {240, 6, 0, 64},
        {128, 6, 0, 64},   {127, 6, 0, 0},    {128, 6, 140, 0},  {100, 6, 60, 64},
    };
    for (const Flat& f : flats) {
        SCOPED_TRACE(::testing::Message()
                     << "grey " << f.grey << " method " << f.method << " tone " << f.tone);
        const Rgb colour = Grey(f.grey);
        ASSERT_EQ(Run(Write(Bmp24(8, 8, [colour](int, int) { return colour; })), f.method, f.tone),
                  kPixmeltWritten);
        int white = 0;
        for (std::uint8_t b : TopDown(8, true))
            white += __builtin_popcount(b);
        EXPECT_EQ(white, f.whiteDots);
    }
    // A light tint under Floyd–Steinberg: mostly white, not all.
    ASSERT_EQ(Run(Write(Bmp24(8, 8, [](int, int) { return Grey(220); })), kPixmeltFloydSteinberg),
              kPixmeltWritten);
    int white = 0;
    for (std::uint8_t b : TopDown(8, true))
        white += __builtin_popcount(b);
    EXPECT_GT(white, 48);
    EXPECT_LT(white, 64);
}

// The classic methods through the options give what `pixmelt` gives; the
// struct's size and the method are checked before anything is read.
TEST_F(PixmeltConvert, OptionsAreCheckedAndTheClassicMethodsUnchanged) {
    const std::string input = Write(Bmp24(21, 9, [](int x, int y) {
        return Rgb{static_cast<unsigned char>(x * 12), static_cast<unsigned char>(y * 25), 90};
    }));
    for (int method = 0; method <= 3; ++method) {
        ASSERT_EQ(Run(input, method, 100, 30, -10), kPixmeltWritten);
        const auto viaOptions = ReadFileBytes(out_);
        char classicOut[PIXMELT_OUTPUT_PATH_SIZE] = {};
        ASSERT_EQ(classic_(input.c_str(), classicOut, method, 30, -10), kPixmeltWritten);
        EXPECT_EQ(ReadFileBytes(classicOut), viaOptions) << "method " << method;
    }

    PixmeltOptions o{};
    o.inputPath = input.c_str();
    o.outputPath = out_;
    std::memset(out_, 0, sizeof out_);
    o.size = PIXMELT_OPTIONS_SIZE_1 - 4;  // a caller that knows less than the first version
    EXPECT_EQ(convert_(&o), kPixmeltFileError);
    EXPECT_EQ(out_[0], '\0');
    EXPECT_EQ(convert_(nullptr), kPixmeltFileError);
    o.size = PIXMELT_OPTIONS_SIZE_1 + 16;  // a later caller's larger struct is fine
    o.method = kPixmeltAuto;
    EXPECT_EQ(convert_(&o), kPixmeltWritten);
    for (int method : {8, -2}) {
        std::memset(out_, 0, sizeof out_);
        o.method = method;
        EXPECT_EQ(convert_(&o), kPixmeltNotAcceptable);
        EXPECT_EQ(std::string(out_), input);
    }
}

// Auto reads a QR code (modules blurred at their edges by scaling) as two-tone
// and a photo-like picture, a gradient or a flat grey as not.
TEST(AutoMethod, TellsLineArtFromPhotos) {
    const int size = 120;
    std::vector<std::uint8_t> qr(3 * size * size), photo(qr.size()), gradient(qr.size()),
        flat(qr.size(), 150), pastel(qr.size()), colours(qr.size());
    unsigned seed = 7;
    std::vector<int> modules(25 * 25);
    for (int& m : modules) {
        seed = seed * 1103515245u + 12345u;
        m = (seed >> 16) & 1;
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The module under the dot, its edges softened over one dot.
            const double mx = x * 25.0 / size, my = y * 25.0 / size;
            const int m = modules[static_cast<int>(my) * 25 + static_cast<int>(mx)];
            const double edge = (mx - static_cast<int>(mx)) < 0.2 ? 0.5 : 1.0;
            const int q = m ? static_cast<int>(255 * (1 - edge) + 10 * edge) : 255;
            seed = seed * 1103515245u + 12345u;
            const int noise = static_cast<int>((seed >> 16) % 60);
            const int p = 40 + (x + y) * 150 / (2 * size) + noise;
            const bool ring = (x - 60) * (x - 60) + (y - 60) * (y - 60) < 900;
            for (int c = 0; c < 3; ++c) {
                const std::size_t i = 3 * (static_cast<std::size_t>(y) * size + x) + c;
                qr[i] = static_cast<std::uint8_t>(q);
                photo[i] = static_cast<std::uint8_t>(p);
                gradient[i] = static_cast<std::uint8_t>(x * 255 / (size - 1));
                pastel[i] = static_cast<std::uint8_t>(ring ? (c == 2 ? 40 : 30) : 235 - 10 * c);
                // Red and orange (blue, green, red) on a pastel pink.
                static constexpr std::uint8_t kRed[3] = {50, 30, 150}, kOrange[3] = {60, 150, 240},
                                              kPink[3] = {228, 222, 248};
                colours[i] = ring ? kRed[c] : y > 90 ? kOrange[c] : kPink[c];
            }
        }
    }
    const struct {
        const char* name;
        const std::vector<std::uint8_t>& pixels;
        bool twoTone;
    } cases[] = {{"qr", qr, true},
                 {"dark logo on pastel", pastel, true},
                 {"colours on pastel", colours, false},
                 {"photo", photo, false},
                 {"gradient", gradient, false},
                 {"flat", flat, false}};
    for (const auto& c : cases) {
        const melt::Image24 image{c.pixels.data(), size, size, 3 * size};
        const melt::ToneReading r =
            melt::ReadTones(melt::HistogramOf(image, 0, 0, melt::IdentityTable()));
        EXPECT_EQ(melt::LooksTwoTone(r), c.twoTone)
            << c.name << ": separability " << r.separability << ", means " << r.darkMean << " / "
            << r.lightMean;
    }
}

TEST(ToneTable, KeepsTheEndsAndMovesTheMiddle) {
    for (int tone : {0, 60, 100, 140, 500}) {
        const melt::LevelTable t = melt::ToneTable(tone);
        EXPECT_EQ(t[0], 0);
        EXPECT_EQ(t[255], 255);
    }
    EXPECT_EQ(melt::ToneTable(100)[128], 128);
    EXPECT_EQ(melt::ToneTable(60)[128], 169);  // 255 * (128/255)^0.6: lighter
    EXPECT_EQ(melt::ToneTable(140)[128], 97);  // 255 * (128/255)^1.4: darker
    EXPECT_EQ(melt::ToneTable(20)[128], 169);  // below the range: its lightest end
}

}  // namespace
