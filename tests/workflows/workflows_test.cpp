// The operator's workflows where the pages do not already show them: picking
// and removing while a download sends, the refusals of a pick, converting for
// the preview, and connecting when it fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/messages.h"
#include "link/link_state.h"
#include "link/usb/usb_library.h"
#include "logos/logo_store.h"
#include "logos/stored_list.h"
#include "support/bmp_files.h"
#include "support/environment.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "transfer/conversion_choice.h"
#include "transfer/session.h"
#include "workflows/connect.h"
#include "workflows/memory_lists.h"
#include "workflows/pick.h"
#include "workflows/preview.h"

namespace stampa {
namespace {

using test::Bmp1;
using test::RecordingOperator;
using test::TempDir;
using test::WriteFileBytes;

// Each test gets a fresh Session, temporary folder and RecordingOperator, whose shown texts the
// tests compare.
class WorkflowsTest : public ::testing::Test {
  protected:
    Session session;

    std::string Mono(const std::string& name) {
        // A 16 by 8 one-bit BMP with its three left columns set; writing the same name again
        // overwrites it.
        WriteFileBytes(dir.File(name), Bmp1(16, 8, [](int x, int) { return x < 3; }));
        return dir.File(name);
    }

    TempDir dir;
    RecordingOperator op;
};

TEST_F(WorkflowsTest, PickChecksEveryFileKeepsTheGoodOnesAndDropsPastTheLimit) {
    const std::string text = dir.File("note.txt");
    WriteFileBytes(text, {'h', 'i'});
    // The text file is refused and the two BMPs are kept, with the three texts listed below shown
    // on the way.
    const PickOutcome first = PickLogos(session, {Mono("a.bmp"), text, Mono("b.bmp")});
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(first.refused, std::vector<std::string>{text});
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{msg::kOpenBitmapFailed, msg::kOpenBitmapFailed,
                                                    msg::kNotABitmapForUs}));
    EXPECT_EQ(session.logos.SelectedCount, 2);
    EXPECT_EQ(session.logos.SelectedBytes, 2 * 32);  // 4 x ((16 + 31) / 32) x 8 each
    EXPECT_EQ(session.logos.CurrentLogo, 0);
    EXPECT_TRUE(session.logos.LogosPicked);

    // With two logos already picked, kMaxPickedLogos more fill the pick to its limit; the last two
    // are dropped, not refused.
    std::vector<std::string> many(kMaxPickedLogos, Mono("c.bmp"));
    const PickOutcome second = PickLogos(session, many);
    EXPECT_EQ(second.added, kMaxPickedLogos - 2);
    EXPECT_EQ(second.dropped, 2);
    EXPECT_FALSE(CanPickMore(session.logos));
}

TEST_F(WorkflowsTest, NothingChangesThePickOrTheLinkWhileADownloadSends) {
    PickLogos(session, {Mono("a.bmp"), Mono("b.bmp")});
    op.Clear();
    // While DownloadIdle is false, picking, removing, converting for the preview and connecting
    // all back off; across these four calls the operator sees kDownloadRunning twice.
    session.DownloadIdle = false;
    EXPECT_EQ(PickLogos(session, {Mono("c.bmp")}).added, 0);
    EXPECT_EQ(RemoveLogos(session, {0}), RemoveOutcome::NotNow);
    EXPECT_FALSE(ConvertForPreview(session, 0, kPixmeltDitherM3, 0, 0).has_value());
    session.link.PortHandle = 1234;  // the link the worker writes to stays open
    EXPECT_EQ(Connect(session, "RP-820", LinkSettings{}), LinkOpenResult::NotNow);
    EXPECT_EQ(session.link.PortHandle, 1234);
    EXPECT_EQ(op.Texts(), std::vector<std::string>(2, msg::kDownloadRunning));
    EXPECT_EQ(session.logos.SelectedCount, 2);
    // Set back so the fixture ends with the download idle.
    session.DownloadIdle = true;
}

TEST_F(WorkflowsTest, RemoveAsksThenRemovesValidRowsFromTheLastDown) {
    PickLogos(session, {Mono("a.bmp"), Mono("b.bmp"), Mono("c.bmp")});
    session.logos.CurrentLogo = 2;
    op.Clear();
    // Rows 7 and -1 are out of range, so nothing counts as selected.
    EXPECT_EQ(RemoveLogos(session, {7, -1}), RemoveOutcome::NothingSelected);
    op.AnswerNext(Answer::Cancel);
    EXPECT_EQ(RemoveLogos(session, {0}), RemoveOutcome::Cancelled);
    // The duplicate row 1 counts once, and removing two rows asks with a different text than
    // removing one.
    EXPECT_EQ(RemoveLogos(session, {1, 0, 1}), RemoveOutcome::Removed);
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{msg::kSelectRowsToDelete, msg::kAskDeleteOne,
                                                    msg::kAskDeleteAll}));
    EXPECT_EQ(session.logos.SelectedCount, 1);
    EXPECT_EQ(session.logos.SelectedLogos.GetName(0), "c.bmp");
    // With rows 0 and 1 gone, c.bmp moves from row 2 to row 0.
    EXPECT_EQ(session.logos.CurrentLogo, 0) << "the logo shown moved up with its row";
}

TEST_F(WorkflowsTest, LogoNumbersMapToRowsPerMemory) {
    // Flash numbers 3 and 1 give rows 0 and 2; RAM numbers 3 and 0 give rows 0 and 3.
    EXPECT_EQ(RowsOfLogoNumbers(session, kFlashMemory, {3, 1}), (std::vector<int>{0, 2}));
    EXPECT_EQ(RowsOfLogoNumbers(session, kRamMemory, {3, 0}), (std::vector<int>{0, 3}));
    PickLogos(session, {Mono("a.bmp")});
    // The download listing counts the one picked logo against eight, while the print listing shows
    // only logos downloaded to RAM.
    EXPECT_EQ(DownloadListing(session, kRamMemory).countText, "1 / 8");
    EXPECT_EQ(PrintListing(session, kRamMemory).entries.size(), 0u)
        << "no RAM download in this run";
}

TEST_F(WorkflowsTest, AFailedConnectionSavesTheOldModelsListAndClearsTheLink) {
    // The USB library is bound and the device folder points at an empty folder, so a USB
    // connection must fail.
    ASSERT_TRUE(BindUsbLibrary());
    test::SetEnvironment("QZUSB_DEVICE_DIR", dir.Path().string());  // no device here
    session.logos.StartDirectory = dir.Path().string();
    session.logos.PrinterModel = "RP-820";
    session.link.PortConfigured = true;
    PickLogos(session, {Mono("a.bmp")});
    CopyLogoList(session.logos.SelectedLogos, session.logos.FlashLogos);
    session.FlashDownloaded = true;

    LinkSettings none;
    none.kind = kNoLink;
    EXPECT_EQ(Connect(session, "RP-830", none), LinkOpenResult::NoLinkChosen);
    // kNoLink is refused before anything is saved.
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820"))) << "nothing saved without a link";

    LinkSettings usb;
    usb.kind = kUsbLink;
    EXPECT_EQ(Connect(session, "RP-830", usb), LinkOpenResult::CommunicationFailed);
    // A failed USB attempt still saves the old model's list in StartDirectory under the model's
    // name, and clears PortConfigured.
    EXPECT_TRUE(std::filesystem::exists(dir.File("RP-820")));
    EXPECT_FALSE(session.link.PortConfigured);
    EXPECT_EQ(session.logos.PrinterModel, "RP-820") << "the model changes only with a connection";
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{msg::kNoLinkChosen, msg::kConnectionFailed}));
    // Environment and library are restored for the tests that follow.
    test::UnsetEnvironment("QZUSB_DEVICE_DIR");
    UnbindUsbLibrary();
}

// Which method a logo gets where none was chosen: a BMP by its first bytes
// (whatever its name), else by its name when it cannot be read; the working
// folder's setting, then stampa-cli's, win over the kind. Tones and method
// names as Stampa.ini and the command line write them, in any locale.
TEST(ConversionChoice, DefaultsByKindAndSettingsAndTheirNames) {
    TempDir dir;
    WriteFileBytes(dir.File("png-named.bmp"), {0x89, 'P', 'N', 'G', 0, 0});
    WriteFileBytes(dir.File("bmp-named.png"), Bmp1(8, 8, [](int, int) { return true; }));
    const struct {
        std::string picked;
        int method;
    } kinds[] = {{dir.File("png-named.bmp"), kPixmeltAuto},
                 {dir.File("bmp-named.png"), kPixmeltDitherM3},
                 {dir.File("gone.BMP"), kPixmeltDitherM3},
                 {dir.File("gone.jpeg"), kPixmeltAuto}};
    LogoStore store;
    for (const auto& k : kinds) {
        LogoEntry logo;
        logo.path = dir.File("cache.bmp");
        logo.source = k.picked;
        // Only source decides the method; path, the cached file, does not.
        EXPECT_EQ(DefaultMethod(store, logo), k.method) << k.picked;
    }
    LogoEntry logo;
    logo.source = dir.File("gone.jpeg");
    // MethodSetting then wins over the kind, and CommandMethod wins over MethodSetting.
    store.MethodSetting = kPixmeltAtkinson;
    EXPECT_EQ(DefaultMethod(store, logo), kPixmeltAtkinson);
    store.CommandMethod = kPixmeltErrorDiff;
    store.Tone = 90;
    const Conversion c = ConversionFor(store, logo, std::nullopt, 5, -5);
    EXPECT_EQ(c.method, kPixmeltErrorDiff);
    // The store's Tone is carried into the conversion.
    EXPECT_EQ(c.tone, 90);
    // An explicit kPixmeltNone is kept, not replaced by a default.
    EXPECT_EQ(ConversionFor(store, logo, kPixmeltNone).method, kPixmeltNone) << "none is a choice";

    EXPECT_EQ(MethodByName("FS"), kPixmeltFloydSteinberg);
    EXPECT_EQ(MethodByName("threshold50"), kPixmeltThreshold50);
    // "FS" is accepted as a name but "floyd" is not.
    EXPECT_FALSE(MethodByName("floyd").has_value());
    EXPECT_EQ(NameOfMethod(kPixmeltAuto), "auto");
    const struct {
        const char* text;
        std::optional<int> tone;
    } tones[] = {{"1.1", 110},          {" 0.85 ", 85},        {"1", 100},
                 {"0.6", 60},           {"1.4", 140},          {"1,1", std::nullopt},
                 {"1.5", std::nullopt}, {"0.5", std::nullopt}, {"", std::nullopt},
                 {"nan", std::nullopt}};
    // Tone is the text's value times 100: 0.6 and 1.4 are accepted, 0.5 and 1.5 are not, and
    // surrounding spaces pass while a comma, empty text or nan give nothing.
    for (const auto& t : tones)
        EXPECT_EQ(ToneFromText(t.text), t.tone) << "'" << t.text << "'";
    // Tone 85 is written back as "0.85".
    EXPECT_EQ(ToneText(85), "0.85");
}

}  // namespace
}  // namespace stampa
