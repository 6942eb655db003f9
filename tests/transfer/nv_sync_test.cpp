// NV downloads against the virtual printer's interpreter, in process, behind
// a link that reads (USB) and one that cannot (parallel): what a download
// writes into NV memory and what it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/messages.h"
#include "logos/auto_logo_record.h"
#include "logos/nv_list.h"
#include "logos/nv_sent.h"
#include "logos/stored_list.h"
#include "protocol/commands.h"
#include "support/bmp_files.h"
#include "support/fake_transport.h"
#include "support/job_pages.h"
#include "support/logo_files.h"
#include "support/recording_operator.h"
#include "transfer/auto_logo.h"
#include "transfer/download_plan.h"
#include "transfer/session.h"
#include "vprinter/printer.h"
#include "workflows/download.h"

namespace stampa {
namespace {

using Bytes = std::vector<unsigned char>;

// The in-process printer tells who it is (GS I), serial number included: its
// records are its own, whatever the link.
const std::string kPrinter = "@Stampa/Virtual Printer/VP0000001";

// The virtual printer's interpreter as the far end of an in-process link.
struct InProcessPrinter {
    explicit InProcessPrinter(long long capacity) : state({.nvCapacity = capacity}) {}
    vprinter::PrinterState state;
    std::vector<std::string> log;
    Bytes replies;
    bool answersCapacity = true;
    vprinter::Session session{
        state, [this](const Bytes& b) { replies.insert(replies.end(), b.begin(), b.end()); },
        [](vprinter::Receipt&&) {}, [this](const std::string& line) { log.push_back(line); }};

    Bytes Take(const Bytes& written) {
        replies.clear();
        session.Feed(written.data(), written.size());
        const bool capacityQuestion =
            written == NvCapacityQueryCommand() || written == NvFreeCapacityQueryCommand();
        return capacityQuestion && !answersCapacity ? Bytes{} : replies;
    }
    int LogCount(const std::string& start) const {
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
    }
};

// A w x 8 logo whose first `mark` columns are dark: each mark a different logo.
Bytes Logo(int width, int mark) {
    return test::Bmp1(width, 8, [mark](int x, int) { return x < mark; });
}

class NvSyncTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
        session.logos.StartDirectory = dir.Path().string();
        session.logos.PrinterModel = "RP-820";
    }
    void TearDown() override {
        WaitForDownload(session);
        PortClose(session.link.PortHandle);
    }
    void ConnectPrinter(InProcessPrinter& printer, PortKindValue kind) {
        link = test::ConnectFake(session.link, kind);
        link->SetReadable(kind != kParallelLink);
        link->RespondWith([&printer](const Bytes& written) { return printer.Take(written); });
        session.link.PortConfigured = true;
        session.link.PortName = kind == kParallelLink ? "LPT1" : "QZUSB-0";
    }
    // Picks the logos (name, mark) and downloads them into NV graphics.
    void Download(const std::vector<std::pair<std::string, int>>& logos, bool replaceAll = false,
                  int width = 8) {
        session.logos.SelectedLogos.RemoveAll();
        session.logos.SelectedCount = 0;
        session.logos.SelectedBytes = 0;
        for (const auto& [name, mark] : logos)
            test::WriteAndPick(session.logos, dir, name, Logo(width, mark));
        session.NvDownloaded = false;
        test::RecordingDownloadPage page(kNvMemory);
        page.replaceAllNv = replaceAll;
        StartDownload(session, page);
        ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(20)));
    }
    bool StreamHas(const Bytes& command) const {
        const Bytes all = link->Stream();
        return std::search(all.begin(), all.end(), command.begin(), command.end()) != all.end();
    }

    test::TempDir dir;
    test::RecordingOperator op;
    std::shared_ptr<test::FakeTransport> link;
};

struct SyncStep {
    const char* what;
    std::vector<std::pair<std::string, int>> logos;
    bool replaceAll;
    int definedReading, definedWriteOnly;  // NV DEFINE lines the printer logs
    int deleted;                           // NV DELETE lines, either link
};

TEST_F(NvSyncTest, DownloadsWriteOnlyWhatChangedAndLeaveOtherKeysAlone) {
    const SyncStep steps[] = {
        {"first download", {{"a.bmp", 1}, {"b.bmp", 2}, {"c.bmp", 3}}, false, 3, 3, 0},
        {"unchanged again", {{"a.bmp", 1}, {"b.bmp", 2}, {"c.bmp", 3}}, false, 0, 3, 0},
        {"one changed", {{"a.bmp", 1}, {"b.bmp", 5}, {"c.bmp", 3}}, false, 1, 3, 0},
        {"list shortened", {{"a.bmp", 1}, {"b.bmp", 5}}, false, 0, 2, 1},
        {"replace all", {{"a.bmp", 1}}, true, 1, 1, 1},
    };
    for (const PortKindValue kind : {kUsbLink, kParallelLink}) {
        SCOPED_TRACE(kind == kUsbLink ? "USB, reads" : "parallel, cannot read");
        std::filesystem::remove(
            NvListFileName(session.logos.StartDirectory, session.logos.PrinterModel));
        std::filesystem::remove(
            NvSentFileName(session.logos.StartDirectory, session.logos.PrinterModel));
        session.logos.NvLogos.RemoveAll();
        InProcessPrinter printer(262144);
        // Another program's NV graphic, defined before Stampa came.
        const Bytes foreign = {0x1D, 0x28, 0x4C, 12, 0, 0x30, 0x43, 0x30, 'A',
                               '1',  1,    8,    0,  1, 0,    0x31, 0xAA};
        printer.session.Feed(foreign.data(), foreign.size());
        ConnectPrinter(printer, kind);
        for (const SyncStep& step : steps) {
            SCOPED_TRACE(step.what);
            printer.log.clear();
            op.Clear();
            const long long writesBefore = printer.state.NvWrites();
            Download(step.logos, step.replaceAll);
            EXPECT_TRUE(session.NvDownloaded) << (op.Texts().empty() ? "" : op.Texts().back());
            const int defined = kind == kUsbLink ? step.definedReading : step.definedWriteOnly;
            EXPECT_EQ(printer.LogCount("NV DEFINE"), defined);
            EXPECT_EQ(printer.LogCount("NV DELETE"), step.deleted);
            EXPECT_EQ(printer.state.NvWrites() - writesBefore, defined + step.deleted);
            EXPECT_EQ(printer.LogCount("NV KEYS: wrong answer"), 0);
            EXPECT_EQ(StreamHas(DeleteAllNvGraphicsCommand()), step.replaceAll);
            const int writes = defined + step.deleted;
            // Where the keys were read the question says what changes.
            const std::string asked =
                "下载所选位图到NV图形（写入NV " + std::to_string(writes) + " 次）";
            const auto count = [](std::size_t n) { return std::to_string(n); };
            EXPECT_EQ(op.Texts().front(),
                      kind == kUsbLink && !step.replaceAll
                          ? asked + "：\n将定义 " + count(defined) + " 个，删除 " +
                                count(step.deleted) + " 个，未变 " +
                                count(step.logos.size() - defined) + " 个。\n继续吗？"
                          : asked + "。\n继续吗？");
            // The printer holds exactly the list's logos, as they are now, and
            // the other program's graphic until "delete all".
            for (std::size_t i = 0; i < step.logos.size(); ++i) {
                const auto held = printer.state.Nv().find(NvKeyOf(static_cast<int>(i) + 1));
                ASSERT_NE(held, printer.state.Nv().end());
                EXPECT_EQ(held->second.rows[0], 0xFF << (8 - step.logos[i].second) & 0xFF);
            }
            EXPECT_EQ(printer.state.Nv().size(), step.logos.size() + (step.replaceAll ? 0 : 1));
            EXPECT_EQ(session.logos.NvLogos.Count(), static_cast<int>(step.logos.size()));
        }
        PortClose(session.link.PortHandle);
    }
}

TEST_F(NvSyncTest, TightCapacityDeletesFirstRefusesEarlyAndChecksWhatThePrinterKept) {
    // 64 x 8 logos: 64 bytes of rows each on the printer, 75 as Stampa counts.
    InProcessPrinter printer(150);
    ConnectPrinter(printer, kUsbLink);
    Download({{"a.bmp", 1}, {"b.bmp", 2}}, false, 64);
    ASSERT_TRUE(session.NvDownloaded);

    // 22 bytes free: the changed logo's key goes first, then its definition.
    printer.log.clear();
    Download({{"a.bmp", 1}, {"b.bmp", 7}}, false, 64);
    EXPECT_TRUE(session.NvDownloaded);
    EXPECT_EQ(printer.LogCount("NV DELETE 02"), 1);
    EXPECT_EQ(printer.LogCount("NV DEFINE 02 64x8 (NV write"), 1);
    EXPECT_EQ(printer.state.Nv().at("02").rows[0], 0xFE);

    // A third logo cannot fit: refused before anything is sent.
    op.Clear();
    const std::size_t writesBefore = link->Writes().size();
    Download({{"a.bmp", 1}, {"b.bmp", 7}, {"c.bmp", 3}}, false, 64);
    ASSERT_EQ(op.Texts().size(), 1u);
    EXPECT_TRUE(op.Texts()[0].starts_with(std::string(msg::kLogosTooLarge) + "\n共 "))
        << op.Texts()[0];
    for (std::size_t i = writesBefore; i < link->Writes().size(); ++i)
        EXPECT_FALSE(link->Writes()[i].size() > 16) << "no definition sent";

    // A printer that does not tell its capacity: the definition is sent, the
    // printer keeps nothing of it, and the check afterwards finds the key missing.
    printer.answersCapacity = false;
    op.Clear();
    Download({{"a.bmp", 1}, {"b.bmp", 7}, {"c.bmp", 3}}, false, 64);
    EXPECT_EQ(op.Texts().back(), msg::kNvNotAllKept);
    EXPECT_FALSE(session.NvDownloaded);
    EXPECT_EQ(session.logos.NvLogos.Count(), 2) << "the list records only what the printer holds";
    session.logos.NvLogos.RemoveAll();
    ASSERT_EQ(LoadLogoListInto(session.logos.NvLogos, NvListFileName(session.logos.StartDirectory,
                                                                     session.logos.PrinterModel)),
              1);
    EXPECT_EQ(session.logos.NvLogos.Count(), 2);
    const NvSentRecord sent = LoadNvSent(session.logos.StartDirectory, session.logos.PrinterModel);
    EXPECT_TRUE(sent.Find(kPrinter, "02").has_value());
    EXPECT_FALSE(sent.Find(kPrinter, "03").has_value());
}

// Answers that cannot be understood are no "no answer": the download fails
// with the reason and records nothing for the link; a silent printer still
// gets every logo defined.
TEST_F(NvSyncTest, AnswersNotUnderstoodFailTheDownloadSilenceDefinesAll) {
    const Bytes moreFollow = {0x37, 0x72, 0x41, '0', '1', 0x00};  // a block, "more follow"
    struct Hostile {
        const char* what;
        int goodKeyLists;  // key questions answered by the printer before the fault
        Bytes answer;      // to every key question, ACK and NAK after them
        bool downloaded;
        int defined;
    };
    const Hostile cases[] = {
        {"garbage before", 0, {0x13, 0x37, 0x99, 0xFF, 0x00}, false, 0},
        {"blocks without end", 0, moreFollow, false, 0},
        {"garbage after the writes", 1, {0x37, 0x72, 0x40, 0x07, 0x00}, false, 2},
        {"silent", 0, {}, true, 2},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(
            NvSentFileName(session.logos.StartDirectory, session.logos.PrinterModel));
        InProcessPrinter printer(262144);
        ConnectPrinter(printer, kUsbLink);
        int keyLists = 0;
        link->RespondWith([&](const Bytes& written) {
            const bool keyList = written == NvKeyListQueryCommand();
            keyLists += keyList ? 1 : 0;
            const bool ackOrNak = written == Bytes{0x06} || written == Bytes{0x15};
            if (keyLists > c.goodKeyLists && (keyList || ackOrNak))
                return c.answer;
            return printer.Take(written);
        });
        op.Clear();
        Download({{"a.bmp", 1}, {"b.bmp", 2}});
        EXPECT_EQ(session.NvDownloaded, c.downloaded);
        EXPECT_EQ(printer.LogCount("NV DEFINE"), c.defined);
        const NvSentRecord sent =
            LoadNvSent(session.logos.StartDirectory, session.logos.PrinterModel);
        EXPECT_EQ(sent.Find(kPrinter, "01").has_value(), c.downloaded);
        if (!c.downloaded) {
            EXPECT_EQ(op.Texts().back(), msg::kPrinterAnswerGarbled);
        }
        PortClose(session.link.PortHandle);
    }
}

TEST(NvSentRecordFile, KeysSentOverOneLinkAreForgottenForTheOthers) {
    NvSentRecord record;
    record.Replace("01", {"COM1", "QZUSB-0"}, 0x1234);
    record.Replace("02", {"COM1"}, 0xFFFFFFFFFFFFFFFFULL);
    record.Replace("01", {"QZUSB-0"}, 0x99);  // sent again over USB: COM1 no longer known
    EXPECT_EQ(record.Find("QZUSB-0", "01"), 0x99u);
    EXPECT_FALSE(record.Find("COM1", "01").has_value());
    const NvSentRecord read = NvSentRecord::Decode(
        record.Encode() + "bad line\nLPT1\t03\t12\nLPT1\t3\t0000000000000001\n");
    EXPECT_EQ(read, record) << "unreadable lines are left out";
    EXPECT_EQ(read.Find("COM1", "02"), 0xFFFFFFFFFFFFFFFFULL);
}

// Printers that told who they are never share an entry; a link may be any
// printer, so what is sent over one forgets the key everywhere, and what is
// sent to a printer forgets the key on every link.
TEST(NvSentRecordFile, PrintersThatToldWhoTheyAreKeepTheirOwnEntries) {
    NvSentRecord record;
    record.Replace("01", {"@E/T/C1"}, 0xC);
    record.Replace("01", {"@E/T/D1"}, 0xD);
    record.Replace("02", {"COM1"}, 0x2);
    EXPECT_EQ(record.Find("@E/T/C1", "01"), 0xCu) << "D is another printer";
    record.Replace("02", {"@E/T/C1"}, 0x22);
    EXPECT_FALSE(record.Find("COM1", "02").has_value()) << "COM1 may have been C";
    record.Replace("01", {"LPT1"}, 0x1);  // sent to a printer that cannot say who it is
    EXPECT_FALSE(record.Find("@E/T/C1", "01").has_value());
    EXPECT_FALSE(record.Find("@E/T/D1", "01").has_value());
    record.ForgetAllOf("@E/T/D1");
    EXPECT_FALSE(record.Find("LPT1", "01").has_value());
    EXPECT_EQ(record.Find("@E/T/C1", "02"), 0x22u) << "C keeps what D's delete-all did not touch";
}

// MODEL.nv.auto: what one link was set to comes back; damaged lines are left
// out, so a part they named is unknown, never taken as set.
TEST(AutoLogoRecordFile, SettingsPerLinkAndDamagedLinesLeftOut) {
    AutoLogoRecord record;
    record.Merge("COM1",
                 {AutoLogoSetting{true, "01", LogoAlign::Center, 7}, AutoLogoSetting{}, true});
    record.Merge("COM1", {std::nullopt, AutoLogoSetting{true, "A2", LogoAlign::Right, 0}, {}});
    const AutoLogoRecord read = AutoLogoRecord::Decode(
        record.Encode() +
        "LPT1\ttop\t01\tmiddle\t0\nLPT1\tbottom\t0\tleft\nLPT1\ttop\t02\tleft\t256\n"
        "LPT1\tpower-on\tyes\n\ttop\t01\tleft\t0\nUSB\ttop\t-\n");
    EXPECT_EQ(read.Find("COM1"),
              (KnownAutoLogos{AutoLogoSetting{true, "01", LogoAlign::Center, 7},
                              AutoLogoSetting{true, "A2", LogoAlign::Right, 0}, true}));
    EXPECT_EQ(read.Find("LPT1"), KnownAutoLogos{}) << "every LPT1 line is damaged";
    EXPECT_EQ(read.Find("USB"), (KnownAutoLogos{AutoLogoSetting{}, std::nullopt, std::nullopt}));
}

// What the question before an NV change says of the automatic logos it touches.
TEST(AutoLogoKeyWarnings, AKeyReplacedOrDeletedIsNamedWithItsPlace) {
    AutoLogoView view;
    view.known = {AutoLogoSetting{true, "01", LogoAlign::Center, 0},
                  AutoLogoSetting{true, "02", LogoAlign::Right, 0}, false};
    const std::string top = "NV图形 01 是每张小票顶部的logo：先取消该自动logo，再删除\n";
    const std::string bottom = "NV图形 02 是每张小票底部的logo，将被替换\n";
    const struct {
        std::vector<std::string> replaced, deleted;
        bool all;
        std::string said;
    } cases[] = {
        {{"02"}, {"01"}, false, top + bottom},
        {{"03"}, {"04"}, false, ""},
        {{}, {}, true, top + "NV图形 02 是每张小票底部的logo：先取消该自动logo，再删除\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(AutoLogoKeyWarnings(view, c.replaced, c.deleted, c.all), c.said);
    view.known.bottom = AutoLogoSetting{};  // none set there
    EXPECT_EQ(AutoLogoKeyWarnings(view, {"02"}, {}, false), "");
}

}  // namespace
}  // namespace stampa
