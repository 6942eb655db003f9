// Download and print end to end: the real USB library, loaded by name, and the
// virtual printer as a process on the other end of a FIFO device.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "common/messages.h"
#include "link/link_state.h"
#include "link/port.h"
#include "link/senders.h"
#include "link/usb/usb_link.h"
#include "logos/logo_store.h"
#include "protocol/commands.h"
#include "support/bmp_files.h"
#include "support/job_pages.h"
#include "support/logo_files.h"
#include "support/recording_operator.h"
#include "support/vprinter_process.h"
#include "transfer/download_plan.h"
#include "transfer/print_job.h"
#include "transfer/session.h"
#include "workflows/download.h"
#include "workflows/memory_lists.h"
#include "workflows/print.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using test::Bmp1;
using test::Bmp24;
using test::RecordingOperator;
using test::Rgb;
using test::TempDir;
using test::VirtualPrinterProcess;
using test::WriteAndPick;

// The receipt checks below compute every pixel row from these two values, so they have to agree
// with the renderer's layout; e.g. the first logo after the connection's line feed starts at row
// 16 + 30 = 46.
constexpr int kMargin = 16;      // paper above the first line
constexpr int kLineHeight = 30;  // one line feed

// Each test runs a real virtual printer process behind a FIFO in a temporary directory and drives
// it through the USB library, so a download or print goes through the same port calls the
// application makes; SetUp and TearDown bracket that environment in opposite order.
class TransferEndToEnd : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        // Both session pauses are zeroed, keeping downloads from waiting between steps during the
        // test.
        session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
        // Set before the libraries are bound, with overwrite on, so the USB library looks in the
        // temporary directory where StartPrinter creates lp0.
        setenv("QZUSB_DEVICE_DIR", dir.Path().c_str(), 1);
        ASSERT_TRUE(BindRuntimeLibraries({PIXMELT_LIBRARY}));
    }
    // Waits for a download that may still be running before the port is closed, then undoes SetUp:
    // libraries unbound and the variable removed so the next test starts from nothing.
    void TearDown() override {
        WaitForDownload(session);
        PortClose(session.link.PortHandle);
        UnbindRuntimeLibraries();
        unsetenv("QZUSB_DEVICE_DIR");
    }

    // The printer writes its receipts under out and keeps its FLASH in dir/flash; extra switches
    // are appended after these. EXPECT rather than ASSERT because ASSERT only works in functions
    // returning void; the process output is attached on failure.
    std::unique_ptr<VirtualPrinterProcess> StartPrinter(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--usb", dir.File("lp0"), "--out",
                                         out,     "--state",       dir.File("flash")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto printer = std::make_unique<VirtualPrinterProcess>(args);
        EXPECT_TRUE(printer->Ready()) << printer->Output();
        return printer;
    }

    // What the configuration page's OK does on a USB link.
    void Connect() {
        // Device index 0; kNoHandle means nothing could be opened.
        session.link.PortHandle = UsbOpen(0);
        ASSERT_NE(session.link.PortHandle, kNoHandle);
        // This line feed reaches the paper, which is why the first receipt's logos start one line
        // below the margin.
        ASSERT_NE(SendLineFeed(session.link.PortHandle), 0);
        SendInitialize(session.link.PortHandle);
        session.link.PortConfigured = true;
    }

    // StartDownload returns before the download has finished; the wait is capped at 30 s and the
    // ASSERT stops the test if it runs out.
    void Download(Memory memory) {
        test::RecordingDownloadPage page(memory);
        StartDownload(session, page);
        ASSERT_TRUE(WaitForDownload(session, std::chrono::seconds(30)));
    }

    // Checks that the receipt shows each logo's dark pixels exactly, logos one
    // under the other from `top`, each followed by a line feed.
    void ExpectLogosOnReceipt(const QImage& receipt, int top) {
        int y0 = top;
        for (const LogoEntry& e : session.logos.SelectedLogos.Entries()) {
            SCOPED_TRACE(e.name);
            const QImage picture(QString::fromStdString(e.convertedPath));
            ASSERT_FALSE(picture.isNull()) << e.convertedPath;
            // Raster bands are 8 rows high, so the height rounds up: 21 rows take (21 + 7) / 8 * 8
            // = 24, leaving blankTop = 3 empty rows above the picture, which prints at the bottom
            // of its bands.
            const int bandsHeight = (picture.height() + 7) / 8 * 8;
            const int blankTop = bandsHeight - picture.height();
            int mismatches = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    // The same grey threshold classifies both the converted picture and the
                    // receipt, so anti-aliasing or colour in either does not matter.
                    const bool dark = qGray(picture.pixel(x, y)) < 128;
                    const bool printed = qGray(receipt.pixel(x, y0 + blankTop + y)) < 128;
                    mismatches += dark != printed;
                }
            }
            EXPECT_EQ(mismatches, 0);
            // Next logo: the full band height plus the line feed that follows each logo.
            y0 += bandsHeight + kLineHeight;
        }
    }

    TempDir dir;
    std::string out = dir.File("receipts");
    RecordingOperator op;
};

// A colour gradient that forces real conversion to one bit; e.g. (10, 2) gives (40, 10, 235). For
// pictures up to 50 x 30 each channel stays within 0..255.
Rgb Photo(int x, int y) {
    return Rgb{static_cast<unsigned char>(x * 4), static_cast<unsigned char>(y * 5),
               static_cast<unsigned char>(255 - x * 2)};
}

TEST_F(TransferEndToEnd, FlashDownloadThenPrintShowsTheConvertedPictures) {
    auto printer = StartPrinter();
    WriteAndPick(session.logos, dir, "ring.bmp", Bmp1(37, 21, [](int x, int y) {
                     return (x - 18) * (x - 18) + (y - 10) * (y - 10) < 90;
                 }));
    WriteAndPick(session.logos, dir, "photo.bmp", Bmp24(50, 30, Photo));
    // A negative BMP height means top-down row order, so this 9-row 'F' checks that the rows are
    // not flipped.
    WriteAndPick(session.logos, dir, "f.bmp",
                 Bmp1(13, -9, [](int x, int y) { return x == 1 || y == 0 || (y == 4 && x < 8); }));
    Connect();
    Download(kFlashMemory);
    // Only the FLASH confirmation was asked; any warning or error would add a text here.
    ASSERT_EQ(op.Texts(), std::vector<std::string>{msg::kAskDownloadFlash});
    ASSERT_TRUE(session.FlashDownloaded);
    // Index 1 is the second pick; its converted copy is written next to it with "Temp" added.
    EXPECT_EQ(session.logos.SelectedLogos.GetConvertedPath(1), dir.File("photoTemp.bmp"));

    test::FakePrintPage page;
    PrintLogos(session, page);
    // Printing asks nothing more; on failure the last text shown is reported.
    ASSERT_EQ(op.Texts().size(), 1u) << op.Texts().back();
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(out + "/receipt-0001.png"));
    const QImage receipt(QString::fromStdString(out + "/receipt-0001.png"));
    ASSERT_FALSE(receipt.isNull());
    // Starts one line down because the connection's line feed went onto this same receipt.
    ExpectLogosOnReceipt(receipt, kMargin + kLineHeight);  // after the connection's LF
}

TEST_F(TransferEndToEnd, RamDownloadThenPrintShowsThePictures) {
    auto printer = StartPrinter();
    WriteAndPick(session.logos, dir, "a.bmp", Bmp1(20, 16, [](int x, int y) { return x == y; }));
    WriteAndPick(session.logos, dir, "b.bmp", Bmp24(24, 12, Photo));
    Connect();
    Download(kRamMemory);
    ASSERT_TRUE(session.RamDownloaded);
    test::FakePrintPage page;
    page.memory = kRamMemory;
    PrintLogos(session, page);
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(out + "/receipt-0001.png"));
    const QImage receipt(QString::fromStdString(out + "/receipt-0001.png"));
    // A RAM logo is followed by the LF that ends GS / and the print job's LF.
    int y0 = kMargin + kLineHeight;
    for (const LogoEntry& e : session.logos.SelectedLogos.Entries()) {
        const QImage picture(QString::fromStdString(e.convertedPath));
        // Rounded up to whole 8-row bands as in ExpectLogosOnReceipt; the picture sits at the
        // bottom of its bands.
        const int bandsHeight = (picture.height() + 7) / 8 * 8;
        int mismatches = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                mismatches +=
                    (qGray(picture.pixel(x, y)) < 128) !=
                    (qGray(receipt.pixel(x, y0 + bandsHeight - picture.height() + y)) < 128);
        EXPECT_EQ(mismatches, 0) << e.name;
        // Band height plus the two line feeds described above.
        y0 += bandsHeight + 2 * kLineHeight;
    }
}

// NV graphics print at their own height, each under its label line and a blank
// line, followed by the print job's LF; checks every picked logo at scale sx.
void ExpectNvLogosUnderLabels(const Session& session, const QImage& receipt, int top, int sx) {
    int y0 = top;
    for (const LogoEntry& e : session.logos.SelectedLogos.Entries()) {
        SCOPED_TRACE(e.name);
        const QImage picture(QString::fromStdString(e.convertedPath));
        ASSERT_FALSE(picture.isNull()) << e.convertedPath;
        // Counts dark pixels across the whole label line; more than 100 only shows that some text
        // was printed there, not what it says.
        int labelDots = 0;
        for (int y = y0; y < y0 + kLineHeight; ++y)
            for (int x = 0; x < receipt.width(); ++x)
                labelDots += qGray(receipt.pixel(x, y)) < 128;
        EXPECT_GT(labelDots, 100) << "the label line";
        // Skips the label line and the blank line below it.
        y0 += 2 * kLineHeight;
        int mismatches = 0;
        for (int y = 0; y < picture.height(); ++y) {
            // Each receipt column maps back to picture column x / sx; at sx = 2, receipt columns 6
            // and 7 both compare with picture column 3.
            for (int x = 0; x < picture.width() * sx; ++x) {
                mismatches += (qGray(picture.pixel(x / sx, y)) < 128) !=
                              (qGray(receipt.pixel(x, y0 + y)) < 128);
            }
        }
        EXPECT_EQ(mismatches, 0);
        // NV graphics are not padded to 8-row bands, so the advance is the picture's own height
        // plus the print job's line feed.
        y0 += picture.height() + kLineHeight;
    }
}

TEST_F(TransferEndToEnd, NvDownloadThenPrintShowsEachLogoUnderItsLabel) {
    // Paper wide enough for the 600-dot picture later in this test, since the renderer clips to
    // the paper width.
    auto printer = StartPrinter({"--paper-width", "1280"});
    WriteAndPick(session.logos, dir, "photo.bmp", Bmp24(50, 30, Photo));
    WriteAndPick(session.logos, dir, "f.bmp",
                 Bmp1(13, -9, [](int x, int y) { return x == 1 || y == 0 || (y == 4 && x < 8); }));
    WriteAndPick(session.logos, dir, "ring.bmp", Bmp1(37, 21, [](int x, int y) {
                     return (x - 18) * (x - 18) + (y - 10) * (y - 10) < 90;
                 }));
    Connect();
    Download(kNvMemory);
    // The confirmation reports three NV writes: three definitions, nothing deleted, nothing
    // unchanged, as the picks are new.
    ASSERT_EQ(op.Texts(), std::vector<std::string>{"下载所选位图到NV图形（写入NV 3 次）：\n将定义 "
                                                   "3 个，删除 0 个，未变 0 个。\n继续吗？"});
    ASSERT_TRUE(session.NvDownloaded);
    test::FakePrintPage page;
    page.memory = kNvMemory;
    page.scaling = kDoubleWidth;
    page.label = true;
    PrintLogos(session, page);
    ASSERT_EQ(op.Texts().size(), 1u) << op.Texts().back();
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(out + "/receipt-0001.png"));
    ExpectNvLogosUnderLabels(session, QImage(QString::fromStdString(out + "/receipt-0001.png")),
                             kMargin + kLineHeight, 2);

    // 600 x 900 takes the long form of the definition and prints whole.
    session.logos.SelectedLogos.RemoveAll();
    session.logos.SelectedCount = 0;
    session.logos.SelectedBytes = 0;
    WriteAndPick(session.logos, dir, "big.bmp",
                 Bmp1(600, 900, [](int x, int y) { return (x / 7 + y / 5) % 3 == 0; }));
    Download(kNvMemory);
    ASSERT_TRUE(session.NvDownloaded);
    page.scaling = kNormalSize;
    PrintLogos(session, page);
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(out + "/receipt-0002.png"));
    // This receipt has no connection line feed on it, so the first label starts right at the
    // margin.
    ExpectNvLogosUnderLabels(session, QImage(QString::fromStdString(out + "/receipt-0002.png")),
                             kMargin, 1);
    // The printer keeps a text log beside each image. The 600 x 900 picture has 75 * 900 = 67500
    // data bytes, and 11 + 67500 is over 65535, so only the long form of the definition can carry
    // it.
    const auto bytes = test::ReadFileBytes(out + "/receipt-0002.txt");
    const std::string log(bytes.begin(), bytes.end());
    EXPECT_NE(log.find("NV DEFINE 01 600x900"), std::string::npos) << log;
}

// With 3000 bytes let through, more than a pipe's 64 KiB is still to come, so the writer runs into
// the closed device.
TEST_F(TransferEndToEnd, PrinterDroppingMidDownloadLeavesTheListAsItWas) {
    // More than a pipe's 64 KiB beyond the drop, so the writer meets the closed device.
    auto printer = StartPrinter({"--drop-after", "3000"});
    // Three 1600 x 200 pictures are 200 * 200 = 40000 bytes each, about 120000 in all, well beyond
    // 3000 plus 64 KiB.
    for (int i = 0; i < 3; ++i) {
        WriteAndPick(session.logos, dir, "big" + std::to_string(i) + ".bmp",
                     Bmp1(1600, 200, [](int x, int) { return x % 3 == 0; }));
    }
    Connect();
    session.logos.PrinterModel = "RP-820";  // its list and mark in the test's folder
    session.logos.StartDirectory = dir.Path().string();
    // An earlier download of this run put a logo there.
    session.logos.FlashLogos.Append(0, "earlier.bmp", "/earlier.bmp", "/earlier.bmp", 32, 8, 8, 0);
    session.FlashDownloaded = true;
    Download(kFlashMemory);
    // The failure is reported, and the list, the downloaded flag and the idle state show that
    // nothing from the failed download was kept.
    EXPECT_EQ(op.LastHeadline(), msg::kCommunicationFailed);
    EXPECT_EQ(session.logos.FlashLogos.Count(), 1);
    EXPECT_EQ(session.logos.FlashLogos.GetName(0), "earlier.bmp");
    EXPECT_FALSE(session.FlashDownloaded);
    EXPECT_TRUE(session.DownloadIdle);
    // At once, not at the next start: the FLASH is unknown, and nothing is listed for it.
    const MemoryListing listing = PrintListing(session, kFlashMemory);
    EXPECT_TRUE(listing.entries.empty());
    EXPECT_EQ(listing.countText, msg::kFlashUnknownShort);
    // Logo 1 is not reported as listed while the FLASH content is unknown.
    EXPECT_FALSE(LogoNumbersListed(session, kFlashMemory, {1}));
    EXPECT_EQ(op.Texts().back(), msg::kFlashContentUnknown);
}

}  // namespace
}  // namespace stampa
