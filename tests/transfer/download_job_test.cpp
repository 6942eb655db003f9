// The download job's checks, messages and byte streams against an in-process link.
#include "transfer/download_plan.h"
#include "workflows/download.h"
#include "workflows/download_records.h"

#include <gtest/gtest.h>

#include "common/messages.h"
#include "link/link_state.h"
#include "logos/jpeg_decode.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/picture_decode.h"
#include "logos/stored_list.h"
#include "support/bmp_files.h"
#include "support/fake_transport.h"
#include "support/job_pages.h"
#include "support/logo_files.h"
#include "support/picture_files.h"
#include "support/recording_operator.h"
#include "transfer/session.h"
#include "workflows/pick.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using test::Bmp1;
using test::Bmp24;
using test::RecordingDownloadPage;
using test::RecordingOperator;
using test::Rgb;
using test::TempDir;
using test::WriteAndPick;
using Units = std::vector<std::vector<unsigned char>>;

auto All = [](int, int) { return true; };
auto None = [](int, int) { return false; };

// Joins byte vectors in the order given; an empty list gives an empty vector.
std::vector<unsigned char> Cat(std::initializer_list<std::vector<unsigned char>> parts) {
    std::vector<unsigned char> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The 32 data bytes of an all-black 8x8 FLASH logo: the FS q header 04 00 01 00 asks for 4 x 1 x 8
// = 32 bytes, the logo's own 8 columns are 0xFF and the other 24 are blank.
const std::vector<unsigned char> kBlack8x8 =
    Cat({std::vector<unsigned char>(8, 0xFF), std::vector<unsigned char>(24, 0x00)});

// Each test gets a session whose link is a fake USB transport that keeps every write as one unit.
// The fake's pauses are zero and its port is marked configured, so a download runs at once unless
// a test changes that. The RecordingOperator installs itself for the test's lifetime and answers
// every question OK unless scripted.
class DownloadJobTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        // Zero pauses keep the tests fast; the worker-wait test shows the first pause comes before
        // the first byte.
        session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
        // `link` is the fake the assertions read; tests that reconnect must assign it again, or
        // they read the old fake's writes.
        link = test::ConnectFake(session.link, kUsbLink);
        session.link.PortConfigured = true;
    }
    void TearDown() override {
        // Waiting without a limit returns only once the worker has ended, so no job is still
        // writing when the port is closed.
        WaitForDownload(session);
        PortClose(session.link.PortHandle);
    }
    // Starts through the page's choice and waits up to 20 s; a failed ASSERT here leaves only this
    // helper, and the calling test goes on.
    void Run(RecordingDownloadPage& page) {
        StartDownload(session, page);
        ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(20)));
    }

    TempDir dir;
    RecordingOperator op;
    std::shared_ptr<test::FakeTransport> link;
};

// One FS q for one logo, then that logo's header and data: three writes, and a single question
// asked before them.
TEST_F(DownloadJobTest, AllBlackEightByEightToFlash) {
    WriteAndPick(session.logos, dir, "black.bmp", Bmp1(8, 8, All));
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    EXPECT_EQ(link->Writes(), (Units{{0x1C, 0x71, 0x01}, {0x04, 0x00, 0x01, 0x00}, kBlack8x8}));
    EXPECT_EQ(op.Shown(),
              (std::vector<test::ShownMessage>{{MessageKind::Question, msg::kAskDownloadFlash}}));
    EXPECT_EQ(session.logos.FlashLogos.Count(), 1);
    EXPECT_TRUE(session.FlashDownloaded);
    EXPECT_FALSE(session.RamDownloaded);
    EXPECT_TRUE(session.DownloadIdle);
    EXPECT_TRUE(page.Enabled());
    EXPECT_EQ(page.Status(), msg::kDownloadProgress);
    // Each logo takes two steps (header, data); the position goes back to 0 when the job ends.
    EXPECT_EQ(page.Positions(), (std::vector<int>{1, 2, 0}));
}

TEST_F(DownloadJobTest, AllBlackEightByEightToRam) {
    WriteAndPick(session.logos, dir, "black.bmp", Bmp1(8, 8, All));
    RecordingDownloadPage page(kRamMemory);
    Run(page);
    // RAM logos go one at a time: GS # n selects the number, GS * x y defines it (here 4 x 1, as
    // for FLASH), then the data.
    EXPECT_EQ(link->Writes(), (Units{{0x1D, 0x23, 0x00}, {0x1D, 0x2A, 0x04, 0x01}, kBlack8x8}));
    EXPECT_EQ(op.Texts(), std::vector<std::string>{msg::kAskDownloadRam});
    EXPECT_EQ(session.logos.RamLogos.Count(), 1);
    EXPECT_TRUE(session.RamDownloaded);
    EXPECT_FALSE(session.FlashDownloaded);
}

// The fake link cannot read, so no key list is asked of the printer: each logo is defined under
// the next key and the list file is written.
TEST_F(DownloadJobTest, NvDownloadOnALinkThatCannotReadDefinesEachAndWritesTheList) {
    session.logos.StartDirectory = dir.Path().string();
    session.logos.PrinterModel = "RP-820";
    WriteAndPick(session.logos, dir, "black.bmp", Bmp1(8, 8, All));
    // An 'F', 13 wide, stored top-down: rows of 2 bytes, the last 3 bits of a row 0.
    WriteAndPick(session.logos, dir, "f.bmp",
                 Bmp1(13, -3, [](int x, int y) { return x == 0 || y == 0 || (y == 1 && x < 6); }));
    RecordingDownloadPage page(kNvMemory);
    Run(page);
    // The length bytes count 11 parameter bytes plus the data: 11 + 8 = 0x13 for the black square,
    // 11 + 6 = 0x11 for the 'F'. The 'F' goes as raster rows, MSB left: row 0 is 13 dots (FF F8),
    // row 1 is 6 dots (FC 00), row 2 is the left column alone (80 00).
    EXPECT_EQ(
        link->Writes(),
        (Units{{0x1D, 0x28, 0x4C, 0x13, 0x00, 0x30, 0x43, 0x30, '0', '1', 1, 8, 0, 8, 0, 0x31},
               std::vector<unsigned char>(8, 0xFF),
               {0x1D, 0x28, 0x4C, 0x11, 0x00, 0x30, 0x43, 0x30, '0', '2', 1, 13, 0, 3, 0, 0x31},
               {0xFF, 0xF8, 0xFC, 0x00, 0x80, 0x00}}));
    EXPECT_EQ(op.Texts(),
              std::vector<std::string>{"下载所选位图到NV图形（写入NV 2 次）。\n继续吗？"});
    EXPECT_TRUE(session.NvDownloaded);
    EXPECT_FALSE(session.FlashDownloaded);
    // Two steps per logo again, four for two logos, then 0.
    EXPECT_EQ(page.Positions(), (std::vector<int>{1, 2, 3, 4, 0}));
    // The list in memory is emptied, so what is read back comes from RP-820.nv in the start
    // directory alone.
    session.logos.NvLogos.RemoveAll();
    ASSERT_EQ(LoadLogoListInto(session.logos.NvLogos, dir.File("RP-820.nv")), 1)
        << "written at once";
    ASSERT_EQ(session.logos.NvLogos.Count(), 2);
    EXPECT_EQ(session.logos.NvLogos.GetName(1), "f.bmp");
    // The second logo is kept under the second key, "02".
    EXPECT_EQ(NvNumberAt(session.logos.NvLogos, 1), 2);
}

// All three logos go in one FS q with count 3: one command plus a header and data per logo, seven
// writes. The 33x10 logo's header is 08 00 02 00, so 8 x 2 x 8 = 128 data bytes.
TEST_F(DownloadJobTest, ThreeFlashLogosInOneCommandWithProgress) {
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(32, 8, None));
    WriteAndPick(session.logos, dir, "b.bmp", Bmp1(33, 10, All));
    WriteAndPick(session.logos, dir, "c.bmp", Bmp1(1, 1, All));
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    const Units writes = link->Writes();
    ASSERT_EQ(writes.size(), 7u);
    EXPECT_EQ(writes[0], (std::vector<unsigned char>{0x1C, 0x71, 0x03}));
    EXPECT_EQ(writes[1], (std::vector<unsigned char>{0x04, 0x00, 0x01, 0x00}));
    EXPECT_EQ(writes[3], (std::vector<unsigned char>{0x08, 0x00, 0x02, 0x00}));
    EXPECT_EQ(writes[4].size(), 8u * 2 * 8);
    // Six steps, two per logo, matching the "range 0..6" event.
    EXPECT_EQ(page.Positions(), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
    const auto events = page.Events();
    EXPECT_EQ(events[0], "disabled");
    EXPECT_EQ(events[1], "range 0..6");
    EXPECT_EQ(events[2], std::string("status Downloading Logo:\na.bmp"));
    EXPECT_EQ(session.logos.FlashLogos.GetName(2), "c.bmp");
    // FLASH numbers start at 0, so the third logo is number 2, although FS q counted 3.
    EXPECT_EQ(session.logos.FlashLogos.Entries()[2].number, 2);
}

// The big logo's data is split into writes no larger than kWatchedWritePart. Every Bytes report
// gives the total of all writes as its total, and the sent count rises strictly. Only the last
// report equals that total.
TEST_F(DownloadJobTest, ProgressFollowsTheBytesOfTheWholeDownload) {
    WriteAndPick(session.logos, dir, "big.bmp", Bmp1(400, 240, All));  // 12000 bytes of columns
    WriteAndPick(session.logos, dir, "small.bmp", Bmp1(8, 8, All));
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    long long streamed = 0;
    for (const auto& write : link->Writes()) {
        EXPECT_LE(write.size(), static_cast<std::size_t>(kWatchedWritePart));
        streamed += static_cast<long long>(write.size());
    }
    const auto told = page.BytesSent();
    ASSERT_GE(told.size(), 4u) << "the big logo's data goes in parts, each told";
    for (std::size_t i = 0; i < told.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(told[i].second, streamed) << "of the whole download";
        if (i > 0) {
            EXPECT_GT(told[i].first, told[i - 1].first);
        }
        if (i + 1 < told.size()) {
            EXPECT_LT(told[i].first, streamed) << "full only once the printer has it all";
        }
    }
    EXPECT_EQ(told.back().first, streamed);
}

// Three writes per RAM logo (select, define, data), so the select of logo i is write 3i and
// carries n = i.
TEST_F(DownloadJobTest, EightRamLogosAreNumberedZeroToSeven) {
    for (int i = 0; i < 8; ++i)
        WriteAndPick(session.logos, dir, "r" + std::to_string(i) + ".bmp", Bmp1(8, 8, All));
    RecordingDownloadPage page(kRamMemory);
    Run(page);
    const Units writes = link->Writes();
    ASSERT_EQ(writes.size(), 24u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(writes[3 * i],
                  (std::vector<unsigned char>{0x1D, 0x23, static_cast<unsigned char>(i)}));
    }
}

// One check of the download's limits; the numbers here replace what was picked.
struct LimitCase {
    const char* what;
    Memory memory;
    int count;
    int bytes;
    const char* message;            // nullptr: accepted
    long long nvCapacity = -1;      // what the printer said it holds; -1: not asked
    const char* numbers = nullptr;  // the line under a capacity refusal
};

// The totals shown are the picked bytes plus a fixed and a per-logo part. FLASH adds 503 + 4 per
// logo: 127000 - 503 - 4 + 1 + 503 + 4 = 127001. RAM adds 500 + 7 per logo: nine logos of 12000
// bytes give 12000 + 500 + 63 = 12563. NV adds 11 per logo: 8 + 11 = 19 against 18. Nine RAM logos
// that are too large get the size message, not the count one. With no capacity asked (-1), NV has
// no size limit.
TEST_F(DownloadJobTest, CapacityLimitsSizeBeforeCount) {
    const LimitCase cases[] = {
        {"one FLASH logo too large", kFlashMemory, 1, 127000 - 503 - 4 + 1, msg::kLogoTooLarge, -1,
         "共 127001 字节，上限 127000 字节。"},
        {"two FLASH logos too large", kFlashMemory, 2, 127000 - 503 - 8 + 1, msg::kLogosTooLarge,
         -1, "共 127001 字节，上限 127000 字节。"},
        {"FLASH exactly full", kFlashMemory, 1, 127000 - 503 - 4, nullptr},
        {"256 FLASH logos", kFlashMemory, 256, 0, msg::kFlashHolds255},
        {"one RAM logo too large", kRamMemory, 1, 12000 - 500 - 7 + 1, msg::kLogoTooLarge, -1,
         "共 12001 字节，上限 12000 字节。"},
        {"RAM exactly full", kRamMemory, 1, 12000 - 500 - 7, nullptr},
        {"nine RAM logos", kRamMemory, 9, 32 * 9, msg::kRamHoldsEight},
        {"nine RAM logos too large", kRamMemory, 9, 12000, msg::kLogosTooLarge, -1,
         "共 12563 字节，上限 12000 字节。"},
        {"100 NV logos", kNvMemory, 100, 0, msg::kNvHolds99},
        {"99 NV logos of any size", kNvMemory, 99, 2'000'000'000, nullptr},
        {"NV over the printer's capacity", kNvMemory, 1, 8, msg::kLogosTooLarge, 18,
         "共 19 字节，上限 18 字节。"},
        {"NV within the printer's capacity", kNvMemory, 1, 8, nullptr, 19},  // 11 + 1 x 8
    };
    // One real logo is picked so the job can start; SelectedCount and SelectedBytes are then set
    // per case, so the checks see the case's numbers.
    WriteAndPick(session.logos, dir, "one.bmp", Bmp1(8, 8, All));
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        op.Clear();
        session.logos.SelectedCount = c.count;
        session.logos.SelectedBytes = c.bytes;
        session.known.NvCapacityTotal = c.nvCapacity;
        RecordingDownloadPage page(c.memory);
        StartDownload(session, page);
        ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(20)));
        const auto texts = op.Texts();
        ASSERT_GE(texts.size(), 1u);
        // An accepted case shows only its question, answered OK, and ends at position 0. A refused
        // one shows the message alone (with its numbers line) and never touches the page.
        if (c.message == nullptr) {
            EXPECT_EQ(texts.size(), 1u) << texts.back();
            EXPECT_EQ(page.Positions().back(), 0);
        } else {
            const std::string numbers = c.numbers ? std::string("\n") + c.numbers : "";
            EXPECT_EQ(texts, std::vector<std::string>{c.message + numbers})
                << "refused before any question";
            EXPECT_TRUE(page.Events().empty()) << "nothing started";
        }
    }
}

// Three refusals in turn: nothing picked, the question answered Cancel, and an unconfigured port.
// None of them writes a byte or turns the button off.
TEST_F(DownloadJobTest, RefusalsBeforeAnythingIsSent) {
    RecordingDownloadPage page;
    StartDownload(session, page);  // nothing picked
    EXPECT_EQ(op.Texts().back(), msg::kSelectLogosFirst);
    WriteAndPick(session.logos, dir, "one.bmp", Bmp1(8, 8, All));
    op.AnswerNext(Answer::Cancel);
    StartDownload(session, page);
    session.link.PortConfigured = false;
    StartDownload(session, page);
    EXPECT_EQ(op.Texts().back(), msg::kConfigurePortFirst);
    WaitForDownload(session);
    EXPECT_TRUE(link->Writes().empty());
    EXPECT_TRUE(page.Events().empty()) << "the button was never touched";
    EXPECT_TRUE(session.DownloadIdle);
}

// 2017 dots is too wide for the RAM define command. SelectedBytes is forced low so the size rule
// passes and this width check is the one that refuses; nothing is written.
TEST_F(DownloadJobTest, LogoTooWideForTheRamCommandIsRefusedFirst) {
    WriteAndPick(session.logos, dir, "wide.bmp", Bmp1(2017, 8, None));
    session.logos.SelectedBytes = 100;  // passes the size rule, as 2017 x 40 can
    RecordingDownloadPage page(kRamMemory);
    Run(page);
    EXPECT_EQ(op.Texts().back(), msg::kLogoTooLarge);
    EXPECT_TRUE(link->Writes().empty());
}

// The writes are FS q, a's header, a's data, b's header, so the 4th call is the second logo's
// header. The FLASH list keeps its old entry and the downloaded flag stays off.
TEST_F(DownloadJobTest, FailedWriteMidDownloadLeavesListsAndMarksAlone) {
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(8, 8, All));
    WriteAndPick(session.logos, dir, "b.bmp", Bmp1(8, 8, All));
    session.logos.FlashLogos.Append(0, "old.bmp", "/old.bmp", "/old.bmp", 32, 8, 8, 0);
    link->FailAtCall(4, 10);  // the second logo's header
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    EXPECT_EQ(op.LastHeadline(), msg::kCommunicationFailed);
    EXPECT_EQ(op.Shown().back().kind, MessageKind::Warning);
    EXPECT_EQ(session.logos.FlashLogos.Count(), 1);
    EXPECT_EQ(session.logos.FlashLogos.GetName(0), "old.bmp");
    EXPECT_FALSE(session.FlashDownloaded);
    EXPECT_TRUE(session.DownloadIdle);
    EXPECT_TRUE(page.Enabled());
    EXPECT_EQ(page.Status(), msg::kDownloadProgress);
    // The page is back to its idle state: the button is on and the position is 0.
    EXPECT_EQ(page.Position(), 0);
}

// A failed NV download names no key it was about to define or delete, on the
// pages or in the file: the printer may hold anything under it now.
TEST_F(DownloadJobTest, FailedNvDownloadNamesNoKeyItWasWriting) {
    // The NV list file lives under the start directory and model name; the reload below reads it
    // from there.
    session.logos.StartDirectory = dir.Path().string();
    session.logos.PrinterModel = "RP-820";
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(8, 8, All));
    WriteAndPick(session.logos, dir, "b.bmp", Bmp1(8, 8, All));
    // The NV writes alternate head and data per logo, so calls 1 and 3 are the heads of the first
    // and second logo.
    for (int failingCall : {1, 3}) {  // the first logo's head; the second's
        SCOPED_TRACE(failingCall);
        session.logos.NvLogos.RemoveAll();
        // An entry saved under key 1 before the job shows that a failure empties the file too, not
        // just the list in memory.
        session.logos.NvLogos.Append(0, "old.bmp", "/old.bmp", "", 32, 8, 8, 1);
        ASSERT_TRUE(SaveNvList(session.logos).ok);
        // A fresh fake for each case, armed before the job starts.
        link = test::ConnectFake(session.link, kUsbLink);
        link->FailAtCall(failingCall);
        RecordingDownloadPage page(kNvMemory);
        Run(page);
        EXPECT_EQ(op.LastHeadline(), msg::kCommunicationFailed);
        EXPECT_FALSE(session.NvDownloaded);
        EXPECT_EQ(session.logos.NvLogos.Count(), 0);
        // A separate store reads the file from disk, so the check does not see the session's list.
        LogoStore onDisk;
        onDisk.StartDirectory = session.logos.StartDirectory;
        onDisk.PrinterModel = "RP-820";
        ReloadNvLogos(onDisk);
        EXPECT_EQ(onDisk.NvLogos.Count(), 0);
        EXPECT_TRUE(page.Enabled());
    }
}

TEST_F(DownloadJobTest, FailedFlashHeaderEndsTheJobAtOnce) {
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(8, 8, All));
    // The first write is the FS q itself: the job stops before any header, and no step is told.
    link->FailAtCall(1);
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    EXPECT_EQ(op.LastHeadline(), msg::kCommunicationFailed);
    EXPECT_TRUE(session.DownloadIdle);
    EXPECT_TRUE(page.Enabled());
    EXPECT_TRUE(page.Positions().empty());
}

// The job alone: a plain request in, the printer's bytes out, and a result
// that says where it stopped; the records change only in their own step, and
// only for a job that went through.
TEST_F(DownloadJobTest, TheJobSaysWhereItStoppedAndOnlyTheRecordsStepKeepsWhatWent) {
    // One logo 8 wide and one 16 wide; the RAM cases expect two records from them.
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(8, 8, All));
    WriteAndPick(session.logos, dir, "b.bmp", Bmp1(16, 8, None));
    struct Case {
        const char* what;
        Memory memory;
        int failAt;  // the write that fails; 0: none
        JobFault fault;
        JobPlace place;
    };
    // The place names the logo being sent, counting from 1, and how many there are. Write 4 in
    // FLASH is the second header. Write 3 in RAM is the first logo's data, after its GS # and GS
    // *.
    const Case cases[] = {
        {"FS q", kFlashMemory, 1, JobFault::Link, {JobStage::SendingLogo, 1, 2}},
        {"second FLASH header", kFlashMemory, 4, JobFault::Link, {JobStage::SendingLogo, 2, 2}},
        {"first RAM data", kRamMemory, 3, JobFault::Link, {JobStage::SendingLogo, 1, 2}},
        {"RAM, every byte", kRamMemory, 0, JobFault::None, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The port is reopened for each case so each one starts on an unfailed fake.
        PortClose(session.link.PortHandle);
        link = test::ConnectFake(session.link, kUsbLink);
        if (c.failAt > 0)
            link->FailAtCall(c.failAt);
        DownloadRequest request;
        request.memory = c.memory;
        request.logos = session.logos.SelectedLogos.Entries();
        request.pauses = {std::chrono::milliseconds(0), std::chrono::milliseconds(0)};
        // A bare JobProgress: the job runs with no page watching it.
        JobProgress unseen;
        const DownloadResult result = RunDownload(session.link.PortHandle, request, unseen);
        EXPECT_EQ(result.error.fault, c.fault);
        EXPECT_EQ(result.error.place.stage, c.place.stage);
        EXPECT_EQ(result.error.place.logo, c.place.logo);
        EXPECT_EQ(result.error.place.logos, c.place.logos);
        EXPECT_EQ(session.logos.RamLogos.Count(), 0) << "the job keeps no record";
        // RecordDownload accepts both failed and finished results, but adds records only for a
        // finished one.
        EXPECT_TRUE(RecordDownload(session, result));
        EXPECT_EQ(session.logos.RamLogos.Count(), c.fault == JobFault::None ? 2 : 0);
        EXPECT_EQ(session.logos.FlashLogos.Count(), 0);
        EXPECT_EQ(session.RamDownloaded.load(), c.fault == JobFault::None);
    }
    EXPECT_TRUE(op.Shown().empty()) << "neither the job nor its records ask or tell anything";
}

// The wait without a limit returns only once the worker has ended: a caller
// whose page goes when it returns (stampa-cli) never leaves the worker a page
// that is gone. The job here waits 300 ms before its first byte.
TEST_F(DownloadJobTest, TheWaitForTheWorkerEndsWithItsJob) {
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(8, 8, All));
    // A 300 ms first pause keeps the job running while the short wait is tried.
    session.SetPauses({std::chrono::milliseconds(300), std::chrono::milliseconds(0)});
    auto page = std::make_unique<RecordingDownloadPage>(kFlashMemory);
    StartDownload(session, *page);
    // A 10 ms limit ends before the job does; the unlimited wait then returns only after it.
    EXPECT_FALSE(WaitForDownload(session, std::chrono::milliseconds(10))) << "still waiting";
    EXPECT_TRUE(WaitForDownload(session));
    EXPECT_TRUE(session.DownloadIdle);
    EXPECT_TRUE(session.FlashDownloaded) << "the job ran to its end before the wait returned";
    EXPECT_TRUE(page->Enabled());
    // The page goes only after the wait, as a caller's page would.
    page.reset();
}

// The file is picked and then removed, so the check before sending and the send itself both find
// it gone.
TEST_F(DownloadJobTest, MissingFileFailsTheJob) {
    const std::string path = WriteAndPick(session.logos, dir, "gone.bmp", Bmp1(8, 8, All));
    std::filesystem::remove(path);
    RecordingDownloadPage page(kRamMemory);
    Run(page);
    // The true-colour check could not open the file; then the send fails.
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{msg::kAskDownloadRam, "打开位图失败!",
                                                    std::string(msg::kCommunicationFailed) +
                                                        "\n发送第 1 个位图（共 1 个）时"}));
    EXPECT_FALSE(session.RamDownloaded);
}

TEST_F(DownloadJobTest, TrueColourLogoIsConvertedWithDitherM3OnTheWay) {
    // The conversion library must be loaded for true-colour pictures; it is unbound at the end.
    ASSERT_TRUE(BindPixmelt(PIXMELT_LIBRARY));
    const std::string path =
        WriteAndPick(session.logos, dir, "photo.bmp", Bmp24(16, 8, [](int x, int) {
                         return x < 8 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
                     }));
    // Mode 3 asks for the "Dither M3" conversion of the selected logo.
    session.logos.SelectedLogos.SetMode(0, 3);
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    // The converted picture is written beside the source as photoTemp.bmp, and the FLASH record
    // keeps that path.
    EXPECT_EQ(session.logos.SelectedLogos.GetConvertedPath(0), dir.File("photoTemp.bmp"));
    EXPECT_EQ(session.logos.SelectedLogos.GetMode(0), 3) << "the conversion mode stays as it was";
    EXPECT_EQ(session.logos.FlashLogos.GetConvertedPath(0), dir.File("photoTemp.bmp"));
    const Units writes = link->Writes();
    // FS q, header, data: one logo.
    ASSERT_EQ(writes.size(), 3u);
    // The black half prints full columns 0..7; the white half stays white,
    // also where the "Dither M3" matrix holds its largest entry.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(writes[2][x], 0xFF) << x;
    for (int x = 8; x < 32; ++x)
        EXPECT_EQ(writes[2][x], 0x00) << x;
    UnbindPixmelt();
}

// A PNG with alpha, a JPEG stored turned (orientation 6) and a GIF are picked
// and downloaded to FLASH and to NV graphics: the bytes sent are those of the
// same pictures saved as 24-bit BMPs (transparent pixels white).
TEST_F(DownloadJobTest, PicturesOfOtherFormatsSendTheDotsOfTheSamePictureAsBmp) {
    ASSERT_TRUE(BindPixmelt(PIXMELT_LIBRARY));
    // Alpha is 0 left of x = 6, so those pixels must come out white in both sets.
    const auto shade = [](int x, int y) {
        return test::Rgba{static_cast<unsigned char>(x * 9), static_cast<unsigned char>(y * 5),
                          static_cast<unsigned char>((x * y) % 256),
                          static_cast<unsigned char>(x < 6 ? 0 : 255)};
    };
    const std::vector<test::Rgba> palette = {{0, 0, 0, 255}, {90, 90, 90, 255}, {255, 0, 0, 255}};
    std::vector<unsigned char> indices;
    // Palette indices cycle through 0, 1, 2 by i % 7 % 3; the BMP makes index 1 white, as the
    // GIF's transparent colour.
    for (int i = 0; i < 20 * 12; ++i)
        indices.push_back(static_cast<unsigned char>(i % 7 % 3));
    // The JPEG is stored 24 wide and 40 tall with orientation 6; decoded upright it is 40 wide, as
    // checked below.
    const std::vector<unsigned char> jpeg = test::Jpeg(24, 40, shade, 6);
    test::WriteFileBytes(dir.File("a.png"), test::Png(30, 20, shade));
    test::WriteFileBytes(dir.File("b.jpg"), jpeg);
    test::WriteFileBytes(dir.File("c.gif"), test::Gif(20, 12, palette, {indices}, 1));
    // The same pictures as 24-bit BMPs: alpha onto white; the JPEG as decoded
    // upright; the GIF's palette, its transparent colour white.
    const RgbPicture upright = DecodePicture(jpeg).picture;
    ASSERT_EQ(upright.width, 40) << "turned";
    test::WriteFileBytes(dir.File("a.bmp"), Bmp24(30, 20, [&](int x, int y) {
                             const test::Rgba c = shade(x, y);
                             return c.a == 0 ? Rgb{255, 255, 255} : Rgb{c.r, c.g, c.b};
                         }));
    test::WriteFileBytes(dir.File("b.bmp"), Bmp24(40, 24, [&](int x, int y) {
                             const unsigned char* p = &upright.pixels[(y * 40 + x) * 3];
                             return Rgb{p[0], p[1], p[2]};
                         }));
    test::WriteFileBytes(
        dir.File("c.bmp"), Bmp24(20, 12, [&](int x, int y) {
            const int i = indices[y * 20 + x];
            return i == 1 ? Rgb{255, 255, 255} : Rgb{palette[i].r, palette[i].g, palette[i].b};
        }));
    // The pictures are converted by their default, Auto; the BMPs (whose
    // default is Dither M3) are told to use Auto too.
    const auto sent = [this](const std::vector<std::string>& files, Memory memory,
                             std::optional<int> method) {
        Session s;
        s.logos.MethodSetting = method.value_or(kNoMethodSetting);
        s.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
        s.logos.StartDirectory = dir.Path().string();
        s.link.PortConfigured = true;
        auto fake = test::ConnectFake(s.link, kUsbLink, 4343);
        const PickOutcome picked = PickLogos(s, files);
        EXPECT_EQ(picked.added, static_cast<int>(files.size()));
        RecordingDownloadPage page(memory);
        StartDownload(s, page);
        EXPECT_TRUE(WaitForDownload(s, std::chrono::seconds(20)));
        // Describe(memory).downloaded points at the session's flag for that memory.
        EXPECT_TRUE(s.*Describe(memory).downloaded);
        PortClose(s.link.PortHandle);
        return std::pair{fake->Writes(), s.logos.SelectedLogos.Entries()};
    };
    // Both lists are in the same order, a, c, b, so the two byte streams line up logo by logo.
    const std::vector<std::string> pictures = {dir.File("a.png"), dir.File("c.gif"),
                                               dir.File("b.jpg")};
    const std::vector<std::string> bmps = {dir.File("a.bmp"), dir.File("c.bmp"), dir.File("b.bmp")};
    for (Memory memory : {kFlashMemory, kNvMemory}) {
        SCOPED_TRACE(Describe(memory).texts.name);
        const auto [fromPictures, entries] = sent(pictures, memory, std::nullopt);
        // The BMPs are told to use Auto, the default the other formats already use.
        const auto [fromBmps, unused] = sent(bmps, memory, kPixmeltAuto);
        EXPECT_EQ(fromPictures, fromBmps);
        ASSERT_EQ(entries.size(), pictures.size());
        // The entry keeps the picked file's name and source, while its path points into
        // picture-cache, where the decoded picture is kept.
        EXPECT_EQ(entries[1].name, "c.gif") << "the picked file's name";
        EXPECT_EQ(entries[1].source, dir.File("c.gif"));
        EXPECT_EQ(std::filesystem::path(entries[1].path).parent_path(), dir.File("picture-cache"));
    }
    UnbindPixmelt();
}

// A driver link is opened in place of the USB one; 77 is the fake's own argument.
TEST_F(DownloadJobTest, DriverLinkWrapsTheJobInADocument) {
    PortClose(session.link.PortHandle);
    auto driver = test::ConnectFake(session.link, kDriverLink, 77);
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(8, 8, All));
    RecordingDownloadPage page(kFlashMemory);
    Run(page);
    // The download goes inside one RAW document, started and then ended.
    EXPECT_EQ(driver->Documents(), (std::vector<std::string>{"start My Document RAW", "end"}));
    EXPECT_TRUE(session.PrintNoticePending) << "set again when the job ends";

    // The file is removed after picking, so the second run fails while opening it, with no write
    // failing.
    driver->ClearDocuments();
    std::filesystem::remove(dir.File("a.bmp"));
    Run(page);
    EXPECT_EQ(driver->Documents(), (std::vector<std::string>{"start My Document RAW", "end"}))
        << "a job that fails without a failed write still ends its document";

    driver->ClearDocuments();
    // With documents refused, the job closes the printer. The button still comes back on and the
    // job is idle.
    driver->RefuseDocuments(true, false);
    RecordingDownloadPage refused(kFlashMemory);
    StartDownload(session, refused);
    WaitForDownload(session);
    EXPECT_TRUE(driver->Closed()) << "a refused document closes the printer";
    EXPECT_TRUE(refused.Enabled());
    EXPECT_TRUE(session.DownloadIdle);
}

}  // namespace
}  // namespace stampa
