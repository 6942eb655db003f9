// The jobs for a Star printer in Star Line Mode (Family=star-line): the same
// workflows as for ESC/POS, the family's commands on the link.
#include <gtest/gtest.h>

#include "common/messages.h"
#include "common/text_format.h"
#include "protocol/star_line.h"
#include "support/bmp_files.h"
#include "support/fake_transport.h"
#include "support/job_pages.h"
#include "support/logo_files.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "transfer/session.h"
#include "workflows/download.h"
#include "workflows/nv_delete.h"
#include "workflows/print.h"
#include "workflows/test_print.h"

namespace stampa {
namespace {

using Units = std::vector<Bytes>;

Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Pauses are set to zero so that downloads do not wait between steps, and the family is Star Line
// so the jobs send that family's commands.
class StarLineJobsTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
        session.logos.Family = PrinterFamily::StarLine;
        session.logos.StartDirectory = dir.Path().string();
        link = test::ConnectFake(session.link, kUsbLink);
        session.link.PortConfigured = true;
    }
    void TearDown() override {
        // Waits for any download a test started before the port is closed.
        WaitForDownload(session);
        PortClose(session.link.PortHandle);
    }
    test::TempDir dir;
    test::RecordingOperator op;
    std::shared_ptr<test::FakeTransport> link;
};

// An 'F' 10 dots wide and 8 tall: the bar on top, half a bar in the middle.
Bytes FBmp() {
    // The F is 10 dots wide and 8 tall: columns 0 and 1 are fully set, row 0 spans the whole
    // width, and row 3 is set up to x 5.
    return test::Bmp1(10, 8, [](int x, int y) { return x < 2 || y == 0 || (y == 3 && x < 6); });
}

TEST_F(StarLineJobsTest, RegisterPrintAndTestPrintInTheFamilysCommands) {
    test::WriteAndPick(session.logos, dir, "f.bmp", FBmp());
    test::WriteAndPick(session.logos, dir, "g.bmp",
                       test::Bmp1(16, 16, [](int, int) { return true; }));
    test::RecordingDownloadPage download(kFlashMemory);
    test::StartDownload(session, download);
    // The download runs in the background, so the test waits up to 20 seconds for it before
    // checking the writes.
    ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(20)));
    ASSERT_TRUE(session.FlashDownloaded) << (op.Texts().empty() ? "" : op.Texts().back());
    const Units writes = link->Writes();
    // The six writes are registration, a header and data for f, a header and data for g, and the
    // reset.
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[0], (Bytes{0x1B, 0x1C, 0x71, 2})) << "ESC FS q 2 registers both";
    // As FLASH's: the width of the file's rows (10 dots: 4 bytes), one band down.
    EXPECT_EQ(writes[1], (Bytes{4, 0, 1, 0}));
    // The F's columns, top dot in the MSB: two full columns, then the bar's
    // top and middle rows, then the top row alone; blank to the row's end.
    Bytes f = {0xFF, 0xFF, 0x90, 0x90, 0x90, 0x90, 0x80, 0x80, 0x80, 0x80};
    // The rows are 4 bytes (32 dots) wide with one band, so the data is 32 column bytes. The
    // columns past the F are 0.
    f.resize(32, 0x00);
    EXPECT_EQ(writes[2], f);
    // g is 16 tall, so its header says two bands.
    EXPECT_EQ(writes[3], (Bytes{4, 0, 2, 0}));
    EXPECT_EQ(writes[5], StarResetCommand()) << "the reset the registration asks";

    const std::size_t printFrom = link->Stream().size();
    test::FakePrintPage print;
    print.label = true;
    print.align = LogoAlign::Center;
    print.scaling = kDoubleWidth;
    test::PrintLogos(session, print);
    const Bytes center{0x1B, 0x1D, 0x61, 1};
    const Bytes label = Text("=============== LOGO ");
    Bytes expected;
    // Each logo gets centre alignment, a label whose digit is its number, two LFs, ESC FS p with
    // its number and mode 1, and one LF. The alignment returns to left once, after the last logo.
    for (const unsigned char n : {1, 2}) {
        for (const Bytes& part : {center, label, Bytes{static_cast<unsigned char>('0' + n)},
                                  Bytes{0x0A, 0x0A}, Bytes{0x1B, 0x1C, 0x70, n, 1}, Bytes{0x0A}})
            expected.insert(expected.end(), part.begin(), part.end());
    }
    const Bytes left{0x1B, 0x1D, 0x61, 0};
    expected.insert(expected.end(), left.begin(), left.end());
    const Bytes stream = link->Stream();
    EXPECT_EQ(Bytes(stream.begin() + static_cast<long>(printFrom), stream.end()), expected)
        << "no CAN, no GS \\, no FF: Star Line Mode has none";

    const std::size_t testFrom = link->Writes().size();
    // The test print takes the file straight from disk.
    ASSERT_TRUE(TestPrint(session, {{"f.bmp", dir.File("f.bmp"), {}}}, kNormalSize, false));
    const Units all = link->Writes();
    const Units test(all.begin() + static_cast<long>(testFrom), all.end());
    // The 13 writes are two before the rows, eight raster rows (test[2] to test[9]), the
    // quit-raster command, an LF, and the feed-and-cut.
    ASSERT_EQ(test.size(), 2u + 8u + 1u + 2u);
    EXPECT_EQ(test[0], StarEnterRasterCommand());
    // Row 0 has all 10 dots set: 0xFF and the top two bits of the next byte, 0xC0. Row 3 has 6
    // dots set: 0xFC.
    EXPECT_EQ(test[2], (Bytes{0x62, 2, 0, 0xFF, 0xC0})) << "the top row, 10 dots";
    EXPECT_EQ(test[5], (Bytes{0x62, 2, 0, 0xFC, 0x00})) << "the middle bar";
    EXPECT_EQ(test[10], StarQuitRasterCommand());
    EXPECT_EQ(test[11], Bytes{0x0A});
    EXPECT_EQ(test[12], StarFeedAndCutCommand());
}

// RAM download, NV print and NV delete are each refused with a message naming the family and the
// memory, and nothing reaches the link.
TEST_F(StarLineJobsTest, MemoriesTheFamilyLacksAreRefusedBeforeAnyByte) {
    test::WriteAndPick(session.logos, dir, "f.bmp", FBmp());
    const std::string noRam = FormatText(msg::kMemoryNotInFamily, "star-line", "RAM");
    const std::string noNv = FormatText(msg::kMemoryNotInFamily, "star-line", "NV");
    test::RecordingDownloadPage ram(kRamMemory);
    test::StartDownload(session, ram);
    test::FakePrintPage print;
    print.memory = kNvMemory;
    test::PrintLogos(session, print);
    EXPECT_FALSE(DeleteNvLogos(session, true, {}));
    EXPECT_EQ(op.Texts(), (std::vector<std::string>{noRam, noNv, noNv}));
    EXPECT_TRUE(link->Writes().empty());
}

}  // namespace
}  // namespace stampa
