// Printer profiles: the database's facts as the program reads them (unknown
// values, Stampa.ini's Profile= and Width=, a file that cannot be read) and
// the paper's width against the logos.
#include "workflows/printer_profiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "logos/bitmap_reader.h"
#include "logos/fit_width.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"
#include "transfer/paper_width.h"

namespace stampa {
namespace {

// Besides two full profiles, one entry lacks an id, and another has widthDots 0 and a string for
// graphics, to show how unusable facts are read.
constexpr const char* kTwoProfiles = R"({"profiles": [
  {"id": "TM-T88V", "vendor": "Epson", "name": "TM-T88V", "widthMm": 80, "widthDots": 512,
   "dpi": 180, "graphics": true, "bitImageRaster": true, "bitImageColumn": true},
  {"id": "RP326", "vendor": "Rongta", "name": "RP326", "widthMm": null, "widthDots": null,
   "dpi": 203, "graphics": false, "bitImageRaster": true, "bitImageColumn": true},
  {"vendor": "nameless"}, {"id": "ZERO", "widthDots": 0, "graphics": "Unknown"}]})";

TEST(PrinterProfiles, DatabaseFactsUnknownValuesAndBadFiles) {
    // Find returns the profile with that id or nullptr; widths and graphics are optionals, left
    // empty for null, zero or a non-boolean value.
    const ProfileDatabase db = ParseProfiles(kTwoProfiles);
    ASSERT_TRUE(db.error.empty()) << db.error;
    ASSERT_EQ(db.profiles.size(), 3u) << "a profile without an id is skipped";
    EXPECT_EQ(db.Find("TM-T88V")->widthDots, 512);
    EXPECT_EQ(db.Find("TM-T88V")->widthMm, 80.0);
    EXPECT_FALSE(db.Find("RP326")->widthDots.has_value()) << "null: not known";
    EXPECT_EQ(db.Find("RP326")->graphics, false);
    EXPECT_FALSE(db.Find("ZERO")->widthDots.has_value()) << "no paper is 0 dots wide";
    EXPECT_FALSE(db.Find("ZERO")->graphics.has_value()) << "a string is no answer";
    EXPECT_EQ(db.Find("TM-T20"), nullptr);

    test::TempDir dir;
    // A missing or truncated file gives no profiles and an error naming the file's path.
    const ProfileDatabase missing = LoadProfiles(dir.File("nowhere.json"));
    EXPECT_TRUE(missing.profiles.empty());
    EXPECT_NE(missing.error.find(dir.File("nowhere.json")), std::string::npos) << missing.error;
    std::ofstream(dir.File("bad.json")) << "{\"profiles\": [";
    EXPECT_NE(LoadProfiles(dir.File("bad.json")).error.find("bad.json"), std::string::npos);

    // The built-in database holds the external database's profiles and also Stampa's own models.
    const ProfileDatabase builtIn = BuiltInProfiles();
    EXPECT_TRUE(builtIn.error.empty());
    EXPECT_EQ(builtIn.Find("TM-T88V")->widthDots, 512) << "the database's own";
    EXPECT_EQ(builtIn.Find("RP-810")->widthDots, 384) << "Stampa's own models";
}

TEST(PrinterProfiles, TheModelsPaper) {
    const ProfileDatabase db = ParseProfiles(kTwoProfiles);
    Configuration config;
    // Shop and Wide both name TM-T88V: Width=1 leaves the profile's 512 dots, while Width=600
    // replaces them.
    config.models = {{"Shop", 1, "TM-T88V"},
                     {"Wide", 600, "TM-T88V"},
                     {"TM-T88V", 1, ""},
                     {"Odd", 1, "RP326"},
                     {"Own", 1, ""},
                     {"Star", 1, "", true, "", "", 6, "star-line"},
                     {"Typo", 1, "", true, "", "", 7, "star"}};
    // Each case gives a model and a --profile, then the expected dots, graphics, family and
    // refused Family= text; family defaults to EscPos and refused to empty.
    const struct {
        const char* model;
        const char* profile;  // stampa-cli --profile
        std::optional<int> dots;
        std::optional<bool> graphics;
        PrinterFamily family = PrinterFamily::EscPos;  // Family=, where it names one
        const char* refused = "";                      // a Family= that names none
    } cases[] = {
        {"Shop", "", 512, true},           // Profile= names a database profile
        {"Wide", "", 600, true},           // Width= overrides its dots
        {"TM-T88V", "", 512, true},        // a model named as a profile
        {"Odd", "", std::nullopt, false},  // width unknown: no check
        {"Own", "", std::nullopt, std::nullopt},
        {"Unlisted", "", std::nullopt, std::nullopt},
        {"Wide", "RP326", std::nullopt, false},  // --profile, without Stampa.ini's Width=
        {"Star", "", std::nullopt, std::nullopt, PrinterFamily::StarLine},
        {"Typo", "", std::nullopt, std::nullopt, PrinterFamily::EscPos, "star"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.profile);
        // A model unlisted in the configuration and without a profile gets every fact unknown;
        // Family=star-line selects StarLine, while "star" stays EscPos and is reported in
        // familyRefused.
        const ModelPaper paper = PaperOfModel(db, config, c.model, c.profile);
        EXPECT_EQ(paper.dots, c.dots);
        EXPECT_EQ(paper.graphics, c.graphics);
        EXPECT_EQ(paper.family, c.family);
        EXPECT_EQ(paper.familyRefused, c.refused);
    }
}

// A printer's identity to a profile: name or id, case and spaces ignored; of
// several, the maker's; none rather than a guess.
TEST(PrinterProfiles, TheProfileAPrinterNames) {
    // Two profiles share the name TM-T88V under different vendors, so only the maker can choose
    // between them.
    ProfileDatabase db;
    for (const auto& [id, vendor, name] :
         {std::array<const char*, 3>{"TM-T88V", "Epson", "TM-T88V"},
          {"Other-T88V", "Other", "TM-T88V"},
          {"CT-S651", "Citizen", "CT-S651"}}) {
        db.profiles.emplace_back();
        db.profiles.back().id = id;
        db.profiles.back().vendor = vendor;
        db.profiles.back().name = name;
    }
    const struct {
        const char* maker;
        const char* model;
        const char* profile;  // nullptr: none
    } cases[] = {
        {"EPSON", "TM-T88V", "TM-T88V"}, {"other", "tm-t88v", "Other-T88V"},
        {"Nobody", "TM T88V", nullptr},  {"", "ct-s651 ", "CT-S651"},
        {"Citizen", "TM-T88", nullptr},  {"Epson", "", nullptr},
    };
    // "ct-s651 " with no maker still finds CT-S651, but "TM T88V", the shorter "TM-T88" and an
    // empty model match nothing.
    for (const auto& c : cases) {
        PrinterIdentity who;
        who.maker = c.maker;
        who.model = c.model;
        const PrinterProfile* matched = MatchProfile(db, who);
        EXPECT_EQ(matched ? matched->id : std::string("none"), c.profile ? c.profile : "none")
            << c.maker << " " << c.model;
    }
}

TEST(PaperWidth, WiderLogosAtTheirPrintedWidth) {
    LogoStore store;
    std::vector<LogoEntry> logos(2);
    logos[0].name = "wide.bmp";
    logos[0].width = 600;
    logos[1].name = "half.bmp";
    logos[1].width = 300;
    // The third argument multiplies each width, so 300 × 2 = 600 also exceeds 512; the message
    // holds both numbers when wider, and is empty at 512, which is not wider.
    EXPECT_TRUE(WiderThanPaper(store, logos).empty()) << "paper not known: no check";
    store.PaperDots = 512;
    ASSERT_EQ(WiderThanPaper(store, logos).size(), 1u);
    EXPECT_EQ(WiderThanPaper(store, logos)[0].width, 600);
    EXPECT_EQ(WiderThanPaper(store, logos, 2).size(), 2u) << "double width doubles each";
    EXPECT_EQ(WiderThanPaperText(store, 600), "比纸宽：600 > 512 点");
    EXPECT_EQ(WiderThanPaperText(store, 512), "");
}

TEST(FitToWidth, ScalesDownInProportionAndNeverUp) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("wide.bmp"),
                         test::Bmp1(600, 30, [](int x, int) { return x < 300; }));
    test::WriteFileBytes(dir.File("narrow.bmp"), test::Bmp1(300, 8, [](int, int) { return true; }));
    // 600 × 30 scaled to 512 gives a height of 30 × 512 / 600 = 25.6, rounded to 26, written as a
    // 24-bit bitmap beside the source with "-512dots" in its name.
    const FitOutcome wide = FitToWidth(dir.File("wide.bmp"), 512);
    ASSERT_EQ(wide.result, FitResult::Scaled);
    EXPECT_EQ(wide.path, dir.File("wide-512dots.bmp"));
    const auto header = ReadBitmapHeader(wide.path);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 512);
    EXPECT_EQ(header->height, 26);  // 30 x 512 / 600, rounded
    EXPECT_EQ(header->bitCount, 24);
    // A bitmap that already fits writes no file, and an unreadable path gives Unreadable.
    EXPECT_EQ(FitToWidth(dir.File("narrow.bmp"), 512).result, FitResult::Fits);
    EXPECT_FALSE(std::filesystem::exists(dir.File("narrow-512dots.bmp")));
    EXPECT_EQ(FitToWidth(dir.File("nowhere.bmp"), 512).result, FitResult::Unreadable);
}

}  // namespace
}  // namespace stampa
