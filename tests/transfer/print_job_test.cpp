// The print job's sequences, checks and messages against an in-process link.
#include "transfer/print_job.h"
#include "workflows/print.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/messages.h"
#include "link/link_state.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "protocol/commands.h"
#include "support/fake_transport.h"
#include "support/job_pages.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "transfer/nv_delete.h"
#include "transfer/session.h"
#include "workflows/nv_delete.h"

namespace stampa {
namespace {

using test::FakePrintPage;
using test::RecordingOperator;
using Bytes = std::vector<unsigned char>;

// Appends the parts in the order given, so an expected stream can be built from one brace list per
// command, as the tests below do.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// Turns the text's chars into bytes one for one, with no terminating NUL, so a label can be
// compared inside a byte stream.
Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Each logo gets the list's current length as its index and its name, so repeated calls keep the
// indices running on (0, 1, 2, ...). Only the height varies; width is always 64.
void AddLogos(CLogoList& list, std::initializer_list<int> heights) {
    for (int h : heights) {
        const int i = list.Length();
        list.Append(i, "logo" + std::to_string(i) + ".bmp", "/p", "/c", 0, 64,
                    static_cast<std::uint32_t>(h), 0);
    }
}

// Each test runs on a fresh Session whose link is a fake USB transport. SetUp marks the port
// configured, because the print job refuses to run on an unconfigured port.
class PrintJobTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        // The fake stays reachable through `link`, so tests can read what was sent as separate
        // writes (Writes) or as one concatenated byte run (Stream).
        link = test::ConnectFake(session.link, kUsbLink);
        session.link.PortConfigured = true;
    }
    void TearDown() override { PortClose(session.link.PortHandle); }
    RecordingOperator op;
    FakePrintPage page;
    std::shared_ptr<test::FakeTransport> link;
};

// The three heights 8, 16 and 10 are sent as 8, 16 and 16, so a height that is not a multiple of 8
// is rounded up. FS p numbers flash logos from 1. CAN starts the run and FF ends it. The print
// button is disabled once and then enabled again.
TEST_F(PrintJobTest, FlashAllThreeAtActualSize) {
    session.FlashDownloaded = true;
    AddLogos(session.logos.FlashLogos, {8, 16, 10});
    PrintLogos(session, page);
    EXPECT_EQ(link->Stream(), Cat({{0x18},
                                   {0x1D, 0x5C, 8, 0, 0x1C, 0x70, 1, 0, 0x0A},
                                   {0x1D, 0x5C, 16, 0, 0x1C, 0x70, 2, 0, 0x0A},
                                   {0x1D, 0x5C, 16, 0, 0x1C, 0x70, 3, 0, 0x0A},
                                   {0x0C}}));
    EXPECT_TRUE(op.Shown().empty());
    EXPECT_TRUE(page.enabled);
    EXPECT_EQ(page.disabledTimes, 1);
}

// Centred or right: ESC a n before each logo, ESC a 0 after the last.
TEST_F(PrintJobTest, AlignedLogosStandInTheirPlaceAndLeftComesBack) {
    session.FlashDownloaded = true;
    AddLogos(session.logos.FlashLogos, {8, 16});
    // Both alignments go through the same session. The fake keeps everything sent, so each pass
    // compares only the bytes after its own starting offset.
    for (const auto& [align, n] :
         {std::pair{LogoAlign::Center, 1}, std::pair{LogoAlign::Right, 2}}) {
        SCOPED_TRACE(n);
        const auto before = static_cast<std::ptrdiff_t>(link->Stream().size());
        page.align = align;
        PrintLogos(session, page);
        // ESC a takes 1 for centre and 2 for right, matching n in the pair. The run ends with ESC
        // a 0, so the next print starts left-aligned.
        const auto a = static_cast<unsigned char>(n);
        const Bytes stream = link->Stream();
        EXPECT_EQ(Bytes(stream.begin() + before, stream.end()),
                  Cat({{0x18},
                       {0x1B, 0x61, a, 0x1D, 0x5C, 8, 0, 0x1C, 0x70, 1, 0, 0x0A},
                       {0x1B, 0x61, a, 0x1D, 0x5C, 16, 0, 0x1C, 0x70, 2, 0, 0x0A},
                       {0x1B, 0x61, 0},
                       {0x0C}}));
    }
    // Under labels: each label stands where its logo does, the first one too.
    page.label = true;
    page.align = LogoAlign::Center;
    // The byte offset is taken again because the two passes above are still in the stream.
    const auto before = static_cast<std::ptrdiff_t>(link->Stream().size());
    PrintLogos(session, page);
    const Bytes all = link->Stream();
    const Bytes stream(all.begin() + before, all.end());
    const Bytes centre{0x1B, 0x61, 1, '='};
    // std::search finds the first ESC a 1 followed by the label's '='. It must sit at offset 1,
    // just after CAN, so alignment is set before the first label and not after it.
    EXPECT_EQ(std::search(stream.begin(), stream.end(), centre.begin(), centre.end()),
              stream.begin() + 1)
        << "ESC a 1 right after CAN, before the first label";
}

TEST_F(PrintJobTest, PrintedHeightFollowsTheScale) {
    // The expected values show rounding up to a multiple of 8 (100 gives 104) and doubling at
    // scales 2 and 3: 104 times 2 is 208, and 8 times 2 is 16.
    EXPECT_EQ(PrintedHeight(100, 3), 208);
    EXPECT_EQ(PrintedHeight(100, 1), 104);
    EXPECT_EQ(PrintedHeight(1, 2), 16);
    session.FlashDownloaded = true;
    AddLogos(session.logos.FlashLogos, {100});
    page.scaling = 3;
    PrintLogos(session, page);
    EXPECT_EQ(link->Writes()[1], (Bytes{0x1D, 0x5C, 0xD0, 0x00}));
    EXPECT_EQ(link->Writes()[2], (Bytes{0x1C, 0x70, 0x01, 0x03}));
}

// RAM labels count from 0, while flash labels count from 1. The RAM logo is printed through GS #
// and GS / with the scale as the mode byte, not through FS p.
TEST_F(PrintJobTest, RamWithLabelsNumbersFromZero) {
    session.RamDownloaded = true;
    AddLogos(session.logos.RamLogos, {8});
    page.memory = kRamMemory;
    page.label = true;
    page.scaling = 1;
    PrintLogos(session, page);
    EXPECT_EQ(link->Stream(), Cat({{0x18},
                                   Text("=============== LOGO 0"),
                                   {0x0A, 0x0A},
                                   {0x1D, 0x5C, 8, 0},
                                   {0x1D, 0x23, 0, 0x1D, 0x2F, 1, 0x0A},
                                   {0x0A},
                                   {0x0C}}));
}

TEST_F(PrintJobTest, FlashLabelsNumberFromOneAndPartPrintsRowsInOrder) {
    session.FlashDownloaded = true;
    AddLogos(session.logos.FlashLogos, {8, 8, 8});
    page.range = kPrintPart;
    // The rows are sorted here because the job prints them in the order it is given.
    page.rows = {2, 0};  // ascending order is the page's business; the job takes them as given
    std::sort(page.rows.begin(), page.rows.end());
    page.label = true;
    PrintLogos(session, page);
    // Rows 0 and 2 print as flash logos 1 and 3. The label number and the FS p number are both the
    // row plus one.
    EXPECT_EQ(link->Stream(), Cat({{0x18},
                                   Text("=============== LOGO 1"),
                                   {0x0A, 0x0A},
                                   {0x1D, 0x5C, 8, 0, 0x1C, 0x70, 1, 0, 0x0A},
                                   Text("=============== LOGO 3"),
                                   {0x0A, 0x0A},
                                   {0x1D, 0x5C, 8, 0, 0x1C, 0x70, 3, 0, 0x0A},
                                   {0x0C}}));
}

// FlashDownloaded stays false, yet the stored list is printed. Its two logos are chosen over the
// single FlashLogos entry.
TEST_F(PrintJobTest, StoredFlashListServesUntilAFlashDownload) {
    AddLogos(session.logos.StoredFlashLogos, {8, 8});
    AddLogos(session.logos.FlashLogos, {8});
    PrintLogos(session, page);
    // The count is CAN, then three writes per logo (GS \, FS p, LF), then FF: 1 + 2*3 + 1 = 8.
    EXPECT_EQ(link->Writes().size(), 1u + 2 * 3 + 1) << "two stored logos printed";
    session.logos.StoredFlashLogos.RemoveAll();
    PrintLogos(session, page);
    // With the stored list empty and no flash download, the job only asks for a flash download
    // first.
    EXPECT_EQ(op.Texts(), std::vector<std::string>{msg::kDownloadToFlashFirst});
}

TEST_F(PrintJobTest, RamListAfterANewConnection) {
    page.memory = kRamMemory;
    PrintLogos(session, page);
    EXPECT_EQ(op.Texts(), std::vector<std::string>{msg::kDownloadToRamFirst});
    EXPECT_EQ(page.disabledTimes, 0) << "the print button is not touched";
    // A new connection clears session.RamDownloaded but RamLogos keeps its entries:
    // "all" still prints them, "part" finds no row.
    AddLogos(session.logos.RamLogos, {8});
    session.RamDownloaded = false;
    PrintLogos(session, page);
    // The job reaches the printer even though RamDownloaded is false, because RamLogos still holds
    // an entry.
    EXPECT_EQ(link->Writes().size(), 7u);
    page.range = kPrintPart;
    PrintLogos(session, page);
    // In "part" mode with no rows chosen, the job asks for a selection, and the print button ends
    // up enabled.
    EXPECT_EQ(op.Texts().back(), msg::kSelectLogosToPrint);
    EXPECT_TRUE(page.enabled);
}

// NV logos keyed 1, 2, ...: `keys` gives each entry's key number.
void AddNvLogos(LogoStore& logos, std::initializer_list<int> keys) {
    // Each entry gets the list's length as its index but carries its own key. Height is always 8.
    for (int key : keys)
        logos.NvLogos.Append(logos.NvLogos.Length(), "nv" + std::to_string(key) + ".bmp", "/p", "",
                             0, 64, 8, key);
}

TEST_F(PrintJobTest, NvPrintsByKeyWithLabelsAndAsksForADownloadFirst) {
    page.memory = kNvMemory;
    PrintLogos(session, page);
    EXPECT_EQ(op.Texts(), std::vector<std::string>{msg::kDownloadToNvFirst});
    // The labels and the GS ( L print commands use each logo's key (1 and 4), not its position in
    // the list.
    AddNvLogos(session.logos, {1, 4});  // 2 and 3 were deleted: the others keep their keys
    page.label = true;
    page.scaling = kDoubleWidth;
    PrintLogos(session, page);
    EXPECT_EQ(link->Stream(), Cat({{0x18},
                                   Text("=============== LOGO 1"),
                                   {0x0A, 0x0A},
                                   {0x1D, 0x5C, 8, 0},
                                   {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, '0', '1', 2, 1},
                                   {0x0A},
                                   Text("=============== LOGO 4"),
                                   {0x0A, 0x0A},
                                   {0x1D, 0x5C, 8, 0},
                                   {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, '0', '4', 2, 1},
                                   {0x0A},
                                   {0x0C}}));
}

// The list is saved to a file named after the printer model, so reloading it afterwards shows what
// the delete wrote.
TEST_F(PrintJobTest, NvDeleteSendsTheDeletesThenWritesTheShorterList) {
    test::TempDir dir;
    session.logos.StartDirectory = dir.Path().string();
    session.logos.PrinterModel = "RP-820";
    AddNvLogos(session.logos, {1, 2, 3});
    ASSERT_TRUE(SaveNvList(session.logos).ok);
    std::vector<std::string> status;
    session.channel.Outcome = [&status](const std::string& text) { status.push_back(text); };
    // The keys "03", "01", "03", "1" produce one question and two deletes, 01 then 03. The
    // duplicate goes, the order is ascending, and "1" sends nothing.
    EXPECT_TRUE(DeleteNvLogos(session, false, {"03", "01", "03", "1"}));
    EXPECT_EQ(op.Texts(), std::vector<std::string>{"从打印机删除NV图形 01、03? 此操作不能撤销。"});
    EXPECT_EQ(status, std::vector<std::string>{"已从打印机删除NV图形 01、03"});
    EXPECT_EQ(link->Writes(), (std::vector<Bytes>{{0x1D, 0x28, 0x4C, 4, 0, 0x30, 0x42, '0', '1'},
                                                  {0x1D, 0x28, 0x4C, 4, 0, 0x30, 0x42, '0', '3'}}));
    session.logos.NvLogos.RemoveAll();
    // The reload reports 1 entry. The one left is key 2, so deletes do not renumber the remaining
    // logos.
    ASSERT_EQ(LoadLogoListInto(session.logos.NvLogos, dir.File("RP-820.nv")), 1);
    ASSERT_EQ(session.logos.NvLogos.Count(), 1);
    EXPECT_EQ(NvNumberAt(session.logos.NvLogos, 0), 2) << "the logo left keeps its key";

    // A failed delete leaves list and file; the rest is not sent.
    const Bytes file = test::ReadFileBytes(dir.File("RP-820.nv"));
    AddNvLogos(session.logos, {5});
    // The failing call is the first delete of this run, since two writes were already made. That
    // is why the count stays at 2 and "05" is never sent.
    link->FailAtCall(3, 0, /*closeOnFailure=*/false);
    EXPECT_FALSE(DeleteNvLogos(session, false, {"02", "05"}));
    EXPECT_EQ(op.LastHeadline(), msg::kCommunicationFailed);
    EXPECT_EQ(link->Writes().size(), 2u);
    EXPECT_EQ(session.logos.NvLogos.Count(), 2);
    EXPECT_EQ(test::ReadFileBytes(dir.File("RP-820.nv")), file);

    // Delete all: one command, an empty list kept as a file with no entries.
    EXPECT_TRUE(DeleteNvLogos(session, true, {}));
    EXPECT_EQ(link->Writes().back(), (Bytes{0x1D, 0x28, 0x4C, 5, 0, 0x30, 0x41, 0x43, 0x4C, 0x52}));
    EXPECT_EQ(op.Texts().back(), msg::kAskDeleteAllNv);
    EXPECT_EQ(status.back(), msg::kDeletedAllNv);
    EXPECT_EQ(session.logos.NvLogos.Count(), 0);
    // The file is rewritten with a size of exactly one record, even though the list is empty.
    EXPECT_EQ(test::ReadFileBytes(dir.File("RP-820.nv")).size(), kLogoRecordSize);

    // Nothing chosen, or the question declined: nothing sent.
    const std::size_t sent = link->Writes().size();
    // With no keys and without delete all, the user is asked to select rows. When the confirmation
    // is cancelled, the call returns false. Neither case adds a write.
    EXPECT_FALSE(DeleteNvLogos(session, false, {}));
    EXPECT_EQ(op.Texts().back(), msg::kSelectRowsToDelete);
    op.AnswerNext(Answer::Cancel);
    EXPECT_FALSE(DeleteNvLogos(session, true, {}));
    EXPECT_EQ(link->Writes().size(), sent);
}

// The port check comes before the download check, and each refusal uses its own message kind.
// Nothing is sent in either case.
TEST_F(PrintJobTest, RefusedWithoutConnectionOrDuringADownload) {
    AddLogos(session.logos.StoredFlashLogos, {8});
    session.link.PortConfigured = false;
    PrintLogos(session, page);
    session.link.PortConfigured = true;
    session.DownloadIdle = false;
    PrintLogos(session, page);
    EXPECT_EQ(op.Shown(),
              (std::vector<test::ShownMessage>{{MessageKind::Information, msg::kSetPortFirst},
                                               {MessageKind::Plain, msg::kDownloadRunning}}));
    EXPECT_TRUE(link->Writes().empty());
}

TEST_F(PrintJobTest, FailedExaminedWriteStopsWithoutFormFeed) {
    AddLogos(session.logos.StoredFlashLogos, {8, 8});
    // FailAtCall counts write calls. Call 4 is CAN, GS \, FS p, then this LF. The failed write is
    // not recorded.
    link->FailAtCall(4, 0, /*closeOnFailure=*/false);  // the first logo's closing LF
    PrintLogos(session, page);
    EXPECT_EQ(op.Shown().back().kind, MessageKind::Warning);
    EXPECT_EQ(op.LastHeadline(), msg::kCommunicationFailed);
    // The warning text names where the run stopped: the first of two bitmaps.
    EXPECT_NE(op.Texts().back().find("\n发送第 1 个位图（共 2 个）时"), std::string::npos)
        << "where the job stopped";
    EXPECT_EQ(link->Writes().size(), 3u) << "CAN, GS \\, FS p; nothing after the failed LF";
    EXPECT_TRUE(page.enabled);
}

TEST_F(PrintJobTest, UnexaminedWritesDoNotStopTheRun) {
    AddLogos(session.logos.StoredFlashLogos, {8});
    link->FailAtCall(2, 0, /*closeOnFailure=*/false);  // GS \ fails, not examined
    PrintLogos(session, page);
    EXPECT_TRUE(op.Shown().empty());
    EXPECT_EQ(link->Writes().back(), Bytes{0x0C});
}

TEST_F(PrintJobTest, LabelNumbersOutsideTheRangeAreRefused) {
    // The accepted label numbers are 0 to 256. Values outside that range are refused before any
    // byte is written.
    EXPECT_FALSE(SendLogoLabel(session.link.PortHandle, 257));
    EXPECT_FALSE(SendLogoLabel(session.link.PortHandle, -1));
    EXPECT_TRUE(link->Writes().empty());
    EXPECT_TRUE(SendLogoLabel(session.link.PortHandle, 256));
    EXPECT_EQ(link->Stream(), Cat({Text("=============== LOGO 256"), {0x0A}}));
}

TEST_F(PrintJobTest, DriverNoticeOnceAfterStartAndAfterEachDownload) {
    PortClose(session.link.PortHandle);
    // The driver link wraps each job in its own document, so three print runs give three start/end
    // pairs.
    auto driver = test::ConnectFake(session.link, kDriverLink, 88);
    AddLogos(session.logos.StoredFlashLogos, {8});
    PrintLogos(session, page);
    PrintLogos(session, page);
    // The wait notice is shown on the first print after connecting, not on the second, and again
    // once PrintNoticePending is set.
    session.PrintNoticePending = true;  // a download ended
    PrintLogos(session, page);
    EXPECT_EQ(op.Texts(),
              (std::vector<std::string>{msg::kPleaseWaitPrinting, msg::kPleaseWaitPrinting}));
    EXPECT_EQ(op.Shown()[0].kind, MessageKind::Plain);
    EXPECT_EQ(driver->Documents(),
              (std::vector<std::string>{"start My Document RAW", "end", "start My Document RAW",
                                        "end", "start My Document RAW", "end"}));
}

}  // namespace
}  // namespace stampa
