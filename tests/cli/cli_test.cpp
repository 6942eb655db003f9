// stampa-cli as a process, against the virtual printer over a USB FIFO device.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "common/version.h"
#include "logos/bitmap_reader.h"
#include "logos/logo_store.h"
#include "logos/stored_list.h"
#include "support/bmp_files.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"
#include "support/test_helpers.h"
#include "support/vprinter_process.h"

namespace stampa {
namespace {

using test::Bmp1;
using test::Bmp24;
using test::Rgb;
using test::TempDir;
using test::VirtualPrinterProcess;
using test::WriteFileBytes;

// Reads the whole file into a string. If the file cannot be opened, nothing is inserted and the
// result is empty.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Result of one CLI process: its exit status (-1 if it did not exit normally), its stdout and its
// stderr.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Each test gets a fresh TempDir. Every CLI run uses it as the working directory, so relative
// picture names, list files named after models, and Stampa.ini all resolve inside it.
class CliTest : public ::testing::Test {
  protected:
    // Three fixture pictures. a.bmp is 40x20, 1-bit, with a diagonal. b.bmp is 24x16, 24-bit, so
    // it must be converted. c.bmp is 16x8 and all set. Later tests rely on these sizes, e.g. 40x20
    // at 1 bit is 100 bytes of NV.
    void SetUp() override {
        WriteFileBytes(dir.File("a.bmp"), Bmp1(40, 20, [](int x, int y) { return x == y; }));
        WriteFileBytes(dir.File("b.bmp"), Bmp24(24, 16, [](int x, int y) {
                           // With x below 24 and y below 16, the channels reach at most 230 and
                           // 225, so the casts never wrap.
                           return Rgb{static_cast<unsigned char>(x * 10),
                                      static_cast<unsigned char>(y * 15), 90};
                       }));
        WriteFileBytes(dir.File("c.bmp"), Bmp1(16, 8, [](int, int) { return true; }));
    }

    // The printer listens on the FIFO lp0 inside dir. The CLI reaches it as usb:0 through
    // QZUSB_DEVICE_DIR, and usb:7 maps to lp7. The flash state file keeps stored logos between
    // printer processes. Extra flags are appended after the defaults.
    std::unique_ptr<VirtualPrinterProcess> StartPrinter(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--usb",         dir.File("lp0"), "--out",
                                         dir.File("out"), "--state",       dir.File("flash")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto printer = std::make_unique<VirtualPrinterProcess>(args);
        // EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function that has
        // a value; the test goes on and fails later if the printer never came up.
        EXPECT_TRUE(printer->Ready()) << printer->Output();
        return printer;
    }

    // Builds one shell line that cds into dir, puts the environment assignments before the
    // program, and points USB, config and parallel simulation at dir. stdin is /dev/null, so there
    // is never a terminal and an unconfirmed download is cancelled. stdout and stderr go to
    // cli.out and cli.err, which each run overwrites.
    CliRun Cli(const std::string& arguments, const std::string& environment = "") {
        const std::string command =
            "cd " + dir.Path().string() + " && " + environment +
            " QZUSB_DEVICE_DIR=" + dir.Path().string() + " XDG_CONFIG_HOME=" + dir.File("config") +
            " DLPORTIO_SIM=" + dir.File("lpt1.sim") + " QZUSB_STALL_MS=500" + " " + STAMPA_CLI +
            " " + arguments + " > cli.out 2> cli.err < /dev/null";
        // std::system gives a wait status. WEXITSTATUS is only meaningful after a normal exit, and
        // a signal death reports -1.
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir.File("cli.out")),
                ReadText(dir.File("cli.err"))};
    }

    TempDir dir;
};

TEST_F(CliTest, DownloadThreeThenPrintTwoDoubleUnderLabels) {
    auto printer = StartPrinter();
    const CliRun download = Cli("download --link usb:0 --memory flash --yes a.bmp b.bmp c.bmp");
    ASSERT_EQ(download.status, 0) << download.err;
    // With --yes the confirmation text searched for here must never reach stderr.
    EXPECT_EQ(download.err.find("继续吗"), std::string::npos) << "--yes asks nothing";
    EXPECT_NE(download.err.find("sent 3/3"), std::string::npos) << download.err;
    // A FIFO cannot tell two writers apart: wait until the printer saw the
    // download's connection end. It printed nothing, so it made no receipt.
    ASSERT_TRUE(VirtualPrinterProcess::WaitForConnectionsEnded(dir.File("out"), 1));
    // The receipt counter advances only when something is printed, so no receipt file may exist
    // yet.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/receipt-0001.txt")));

    const CliRun print =
        Cli("print --link usb:0 --memory flash --logos 2,3 --scale double --label");
    ASSERT_EQ(print.status, 0) << print.err;
    // The print's receipt is the first one, because the download produced none.
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.txt")));
    const std::string log = ReadText(dir.File("out/receipt-0001.txt"));
    const auto label2 = log.find("TEXT \"=============== LOGO 2\"");
    // Logo 2 at scale code 3, which is what --scale double gives.
    const auto logo2 = log.find("FS p 2 3");
    const auto label3 = log.find("TEXT \"=============== LOGO 3\"");
    const auto logo3 = log.find("FS p 3 3");
    // Each label must come before its logo, and logo 2's pair before logo 3's. A missing find
    // would be npos and break the order.
    EXPECT_LT(label2, logo2) << log;
    EXPECT_LT(logo2, label3);
    EXPECT_LT(label3, logo3);
    EXPECT_NE(logo3, std::string::npos);
    // The trailing space keeps this from matching any other logo number that merely starts with 1.
    EXPECT_EQ(log.find("FS p 1 "), std::string::npos) << "logo 1 was not asked for";
}

// Uses the pseudo-terminal link made under the config ports folder, which the CLI lists as COM1.
TEST_F(CliTest, DownloadAndPrintOverTheSerialLink) {
    // COM1 is a link in the ports folder to the virtual printer's pseudo-terminal.
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    VirtualPrinterProcess printer(
        {"--serial", dir.File("config/stampa/ports/com1"), "--out", dir.File("out")});
    ASSERT_TRUE(printer.Ready()) << printer.Output();
    const CliRun ports = Cli("ports");
    // The ports command shows the COM1 name, the link path, and the /dev/pts target it resolves
    // to.
    EXPECT_NE(
        ports.out.find("serial:COM1  " + dir.File("config/stampa/ports/com1") + " -> /dev/pts/"),
        std::string::npos)
        << ports.out;
    const CliRun download =
        Cli("download --link serial:COM1:57600 --memory flash --yes a.bmp c.bmp");
    ASSERT_EQ(download.status, 0) << download.err;
    const CliRun print = Cli("print --link serial:COM1:57600 --memory flash --label");
    ASSERT_EQ(print.status, 0) << print.err;
    // Whether the two connections' bytes make one receipt or two depends on
    // whether the printer saw the port closed in between: read them all.
    std::string log;
    // Journal joins every receipt, so this polls for up to 5 s until the print's FF has been
    // recorded.
    for (int i = 0; i < 500 && log.find("FF") == std::string::npos; ++i) {
        usleep(10000);
        log = VirtualPrinterProcess::Journal(dir.File("out"));
    }
    EXPECT_NE(log.find("FS p 1 0"), std::string::npos) << log;
    EXPECT_NE(log.find("FS p 2 0"), std::string::npos) << log;
    EXPECT_EQ(log.find("ESC @"), std::string::npos) << "no ESC @ on a serial link";
}

// The printer reads the same simulation file that DLPORTIO_SIM gives the CLI.
TEST_F(CliTest, DownloadAndPrintOverTheSimulatedParallelPort) {
    VirtualPrinterProcess printer({"--lpt-sim", dir.File("lpt1.sim"), "--out", dir.File("out")});
    ASSERT_TRUE(printer.Ready()) << printer.Output();
    const CliRun download =
        Cli("download --link parallel:LPT1 --memory flash --yes a.bmp b.bmp c.bmp");
    ASSERT_EQ(download.status, 0) << download.err;
    const CliRun print =
        Cli("print --link parallel:LPT1 --memory flash --logos 3 --scale double-width");
    ASSERT_EQ(print.status, 0) << print.err;
    // The parallel port has no connections: one receipt, ended by the print's FF.
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.txt")));
    const std::string log = ReadText(dir.File("out/receipt-0001.txt"));
    // The download's define line for three logos.
    EXPECT_NE(log.find("FS q 3"), std::string::npos) << log;
    // Logo 3 at scale code 1, which --scale double-width gives.
    EXPECT_NE(log.find("FS p 3 1"), std::string::npos) << log;
    EXPECT_NE(log.find("ESC @"), std::string::npos) << "ESC @ follows the link test on parallel";
}

// Checks that the list file written by a download loads back through the library's own
// LoadLogoList.
TEST_F(CliTest, StoredLogoFileIsTheProgramsOwn) {
    auto printer = StartPrinter();
    // --model makes the list file take that model's name in the working directory.
    ASSERT_EQ(Cli("download --link usb:0 --memory flash --yes --model RP-900 a.bmp b.bmp").status,
              0);
    LogoStore session;
    // LoadLogoList returns 1 here; the entries keep order, name, the absolute path, and a.bmp's
    // 40-dot width.
    ASSERT_EQ(LoadLogoList(session, dir.File("RP-900")), 1);
    ASSERT_EQ(session.StoredFlashLogos.Count(), 2);
    EXPECT_EQ(session.StoredFlashLogos.GetName(1), "b.bmp");
    EXPECT_EQ(session.StoredFlashLogos.GetPath(0), dir.File("a.bmp"));
    EXPECT_EQ(session.StoredFlashLogos.GetWidth(0), 40u);
    const CliRun list = Cli("list --model RP-900");
    EXPECT_NE(list.out.find("RP-900: 2 logos in FLASH"), std::string::npos) << list.out;
    // A list file that cannot be written is named with the reason, and the
    // command exits 1: the printer has the logos, but the record would lie.
    std::filesystem::create_directory(dir.File("TM-T88V"));
    const CliRun unsaved = Cli("download --link usb:0 --memory flash --yes --model TM-T88V a.bmp");
    EXPECT_EQ(unsaved.status, 1);
    EXPECT_NE(unsaved.err.find("已下载到打印机，但无法保存列表文件 " + dir.File("TM-T88V") + "："),
              std::string::npos)
        << unsaved.err;
}

TEST_F(CliTest, LimitsAndCancelAreRefusals) {
    auto printer = StartPrinter();
    // Nine files against a RAM limit of eight; the CLI refuses with status 1.
    const CliRun nine =
        Cli("download --link usb:0 --memory ram --yes a.bmp a.bmp a.bmp a.bmp a.bmp a.bmp a.bmp "
            "a.bmp a.bmp");
    EXPECT_EQ(nine.status, 1);
    EXPECT_NE(nine.err.find("RAM中只能存储8个位图!"), std::string::npos) << nine.err;
    // --link after the other options must not swallow the file names that follow it.
    const CliRun linkFirst = Cli("download --memory ram --yes --link usb:0 a.bmp c.bmp");
    EXPECT_EQ(linkFirst.status, 0) << "--link takes one value; the files follow" << linkFirst.err;
    const CliRun unconfirmed = Cli("download --link usb:0 --memory flash a.bmp");
    EXPECT_EQ(unconfirmed.status, 1) << "no --yes and no terminal: Cancel";
    // Printing from flash for a model with no list file is refused.
    const CliRun noFlash = Cli("print --link usb:0 --memory flash --model TM-T88V");
    EXPECT_EQ(noFlash.status, 1);
    EXPECT_NE(noFlash.err.find("请先将位图下载到FLASH!"), std::string::npos);
    // The failed commands must not have created the default model's list file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820")));
}

TEST_F(CliTest, PaperWidthFromTheProfileWarnsOrRefusesAndNvNeedsGraphics) {
    // 600 dots across, wider than the 512 dots of the profile used below.
    WriteFileBytes(dir.File("wide.bmp"), Bmp1(600, 16, [](int x, int) { return x % 7 == 0; }));
    // --capture records every raw byte the printer receives, so the test can look for commands in
    // it.
    auto printer = StartPrinter({"--capture", dir.File("capture"), "--profile", "TM-T88V"});
    // True once the bytes 0x1D 0x2A (GS *) appear in the capture, showing a RAM definition was
    // sent.
    const auto defined = [this] {  // GS * reached the printer
        const auto bytes = test::ReadFileBytes(dir.File("capture"));
        const unsigned char gsStar[] = {0x1D, 0x2A};
        return std::search(bytes.begin(), bytes.end(), gsStar, gsStar + 2) != bytes.end();
    };
    const CliRun strict =
        Cli("download --link usb:0 --memory ram --yes --profile TM-T88V --strict-width wide.bmp");
    EXPECT_EQ(strict.status, 1) << strict.err;
    EXPECT_NE(strict.err.find("wide.bmp：600 > 512"), std::string::npos) << strict.err;
    // --strict-width refuses before opening the link, so the capture holds no GS *.
    EXPECT_FALSE(defined()) << "nothing sent";
    const CliRun warned =
        Cli("download --link usb:0 --memory ram --yes --profile TM-T88V wide.bmp");
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("wide.bmp：600 > 512"), std::string::npos) << warned.err;
    // Without --strict-width the width is only a warning and the picture is sent. 600/8*16 = 75*16
    // = 1200 bytes of bitmap, and the capture must exceed that, so header bytes came too.
    EXPECT_TRUE(test::FileBytesOnceAtLeast(dir.File("capture"), 600 / 8 * 16).size() > 1200);
    // Fitted to the paper: 512 dots across, and the receipt shows it whole.
    const CliRun fitted = Cli("convert --fit-width --profile TM-T88V wide.bmp");
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    // The first stdout line of convert is the new file's name, relative to dir.
    const std::string converted = dir.File(fitted.out.substr(0, fitted.out.find('\n')));
    const auto header = ReadBitmapHeader(converted);
    ASSERT_TRUE(header) << converted;
    EXPECT_EQ(header->width, 512);
    EXPECT_EQ(header->bitCount, 1);
    // The download and print below use this copy under a fixed name.
    std::filesystem::copy_file(converted, dir.File("fitted.bmp"));
    EXPECT_EQ(Cli("download --link usb:0 --memory flash --yes --profile TM-T88V --strict-width "
                  "fitted.bmp")
                  .status,
              0);
    EXPECT_EQ(Cli("print --link usb:0 --memory flash --profile TM-T88V --strict-width").status, 0);
    std::string receipts;  // every receipt's log, once the print's is there
    // Polls every receipt in out for up to 300 tries of 10 ms, rebuilding the text each time,
    // until logo 1's print appears.
    for (int wait = 0; wait < 300 && receipts.find("FS p 1") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        receipts.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir.File("out")))
            if (e.path().extension() == ".txt")
                receipts += ReadText(e.path().string());
    }
    EXPECT_NE(receipts.find("FS p 1"), std::string::npos) << receipts;
    // The fitted 512-dot logo must print without the journal reporting any clipping.
    EXPECT_EQ(receipts.find("clipped"), std::string::npos) << receipts;
    // RP326's profile says it has no NV graphics.
    const CliRun nv = Cli("download --link usb:0 --memory nv --yes --profile RP326 a.bmp");
    EXPECT_EQ(nv.status, 1);
    // The refusal mentions --force.
    EXPECT_NE(nv.err.find("--force"), std::string::npos) << nv.err;
    const CliRun profiles = Cli("profiles");
    // Checks the exact spacing of one row of the profiles table.
    EXPECT_NE(profiles.out.find("TM-T88V            Epson              512 dots     80 mm  "
                                "graphics:yes raster:yes column:yes"),
              std::string::npos)
        << profiles.out;
}

TEST_F(CliTest, EnglishFromTheLocaleHelpInEnglishAlwaysAndTheVersion) {
    auto printer = StartPrinter();
    // LANG set to English gives English messages.
    const CliRun nine =
        Cli("download --link usb:0 --memory ram --yes a.bmp a.bmp a.bmp a.bmp "
            "a.bmp a.bmp a.bmp a.bmp a.bmp",
            "LANG=en_US.UTF-8");
    EXPECT_EQ(nine.status, 1);
    EXPECT_NE(nine.err.find("RAM can hold only 8 logos."), std::string::npos) << nine.err;
    // The English run must not also print the Chinese message.
    EXPECT_EQ(nine.err.find("RAM中"), std::string::npos);
    // Help is English under every setting tried, including STAMPA_LANG=zh.
    for (const char* lang : {"LANG=C.UTF-8", "LANG=en_US.UTF-8", "STAMPA_LANG=zh"}) {
        const CliRun help = Cli("download --help", lang);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Download pictures"), std::string::npos) << lang;
    }
    // Every program tells the one version; the window program before it needs a display.
    for (const std::string tool : {STAMPA_CLI, STAMPA_VPRINTER, STAMPA_GUI}) {
        const std::string command =
            "env -u DISPLAY -u QT_QPA_PLATFORM " + tool + " --version > " + dir.File("version.out");
        EXPECT_EQ(std::system(command.c_str()), 0) << tool;
        // The version is joined to the literals at compile time, so STAMPA_VERSION must be a
        // string literal.
        EXPECT_NE(ReadText(dir.File("version.out")).find(" V" STAMPA_VERSION " ("),
                  std::string::npos);
    }
}

TEST_F(CliTest, DroppedOrStalledConnectionIsACommunicationFailure) {
    // More than a pipe's 64 KiB beyond the drop, so the writer meets the closed device.
    WriteFileBytes(dir.File("big.bmp"), Bmp1(1600, 200, [](int x, int) { return x % 2 == 0; }));
    for (const char* fault : {"--drop-after", "--stall-after"}) {
        SCOPED_TRACE(fault);
        // Each pass starts a new printer that fails after 3000 bytes. The previous pass's printer
        // is destroyed at the end of its iteration.
        auto printer = StartPrinter({fault, "3000"});
        const auto start = std::chrono::steady_clock::now();
        const CliRun run =
            Cli("download --link usb:0 --memory flash --yes big.bmp big.bmp big.bmp");
        // Neither fault may hang the CLI; it must give up within 10 s.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // Status 3 is a communication failure; stderr names the lp0 device.
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find("通讯失败，请重试!\n" + dir.File("lp0") + "：发送失败"),
                  std::string::npos)
            << run.err;
        // No list file is written when the download did not complete.
        EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820")));
    }
    // The FLASH was being rewritten when the link failed: what it holds is
    // unknown until a download completes, and nothing is printed from it.
    EXPECT_NE(Cli("list").out.find("RP-820: FLASH unknown"), std::string::npos);
    // A healthy printer for the rest of the test, since the loop's printers are gone.
    auto printer = StartPrinter();
    const CliRun print = Cli("print --link usb:0 --memory flash --logos 1");
    EXPECT_EQ(print.status, 1);
    EXPECT_NE(print.err.find("FLASH中的位图未知"), std::string::npos) << print.err;
    // After one completed download, list reports one logo in flash again.
    ASSERT_EQ(Cli("download --link usb:0 --memory flash --yes a.bmp").status, 0);
    EXPECT_NE(Cli("list").out.find("RP-820: 1 logo in FLASH"), std::string::npos)
        << "a completed download makes the list true again";
}

// A network printer on a free loopback port; its link as stampa-cli takes it.
std::string NetworkLink(const VirtualPrinterProcess& printer) {
    const auto at = printer.Output().find("tcp: ");
    return "tcp:" + printer.Output().substr(at + 5, printer.Output().find('\n', at) - at - 5);
}

// A PNG and a JPEG downloaded like BMPs; then printed directly (GS v 0) over
// USB and the network, storing nothing.
TEST_F(CliTest, PicturesDownloadAndPrintDirectlyOverUsbAndTheNetwork) {
    // The top four rows are fully transparent. The channel values stay at most 232 and 184, within
    // unsigned char.
    const auto shade = [](int x, int y) {
        return test::Rgba{static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 8), 0,
                          static_cast<unsigned char>(y < 4 ? 0 : 255)};
    };
    WriteFileBytes(dir.File("logo.png"), test::Png(30, 20, shade));
    WriteFileBytes(dir.File("photo.jpg"), test::Jpeg(16, 24, shade, 6));
    auto usb = StartPrinter();
    VirtualPrinterProcess network({"--tcp", "127.0.0.1:0", "--out", dir.File("net")});
    ASSERT_TRUE(network.Ready());
    // PNG and JPEG are accepted for an NV download just like BMPs.
    const CliRun download = Cli("download --link usb:0 --memory nv --yes logo.png photo.jpg");
    ASSERT_EQ(download.status, 0) << download.err;
    EXPECT_NE(download.out.find("2 logos downloaded to NV"), std::string::npos) << download.out;
    for (const std::string& link : {std::string("usb:0"), NetworkLink(network)}) {
        SCOPED_TRACE(link);
        const CliRun direct =
            Cli("print --direct --link " + link + " --scale double logo.png photo.jpg");
        ASSERT_EQ(direct.status, 0) << direct.err;
        // stdout is exactly one line naming both pictures in the order given.
        EXPECT_EQ(direct.out, "已试打印 logo.png、photo.jpg\n");
    }
    // The NV download printed nothing: the USB printer's first receipt is the test print.
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.txt")));
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("net/receipt-0001.txt")));
    for (const std::string& log :
         {ReadText(dir.File("out/receipt-0001.txt")), ReadText(dir.File("net/receipt-0001.txt"))}) {
        // The 30-dot PNG width is rounded up to 32, a whole number of bytes.
        EXPECT_NE(log.find("GS v 0 3 32x20"), std::string::npos) << log;
        // The 16x24 JPEG is expected to print as 24x16.
        EXPECT_NE(log.find("GS v 0 3 24x16"), std::string::npos) << "the JPEG turned upright";
        EXPECT_EQ(log.find("NV DEFINE"), std::string::npos) << "nothing stored";
    }
    // Without --direct or --memory the print is a usage error, status 2.
    EXPECT_EQ(Cli("print --link usb:0 logo.png").status, 2) << "stored logos need --memory";
}

// --json: for every command one object a printer on stdout, and nothing
// else there; the exit status as without it.
TEST_F(CliTest, JsonOutputParsesForEveryCommand) {
    // The NV capacity reported to nv capacity is set to 4000 bytes.
    auto printer = StartPrinter({"--nv-capacity", "4000"});
    struct Case {
        const char* command;
        int status;
        std::function<void(const nlohmann::json&)> check;
    };
    // The cases run in order and share one printer. The print, nv capacity, nv list and list cases
    // rely on the two graphics the first case stores.
    const Case cases[] = {
        {"download --link usb:0 --memory nv --yes --json a.bmp c.bmp", 0,
         [](const nlohmann::json& o) {
             EXPECT_EQ(o["link"], "usb:0");
             EXPECT_EQ(o["ok"], true);
             EXPECT_GT(o["bytes"].get<long long>(), 0);
             EXPECT_EQ(o["defined"], 2);
             EXPECT_EQ(o["unchanged"], 0);
             // Two graphics defined with two NV writes and none unchanged, since the NV starts
             // empty.
             EXPECT_EQ(o["nvWrites"], 2);
         }},
        {"print --link usb:0 --memory nv --json", 0,
         [](const nlohmann::json& o) { EXPECT_EQ(o["ok"], true); }},
        {"status --link usb:0 --json", 0,
         [](const nlohmann::json& o) {
             EXPECT_EQ(o["online"], true);
             EXPECT_EQ(o["coverOpen"], false);
             EXPECT_EQ(o["paper"], "ok");
         }},
        {"nv capacity --link usb:0 --json", 0,
         [](const nlohmann::json& o) {
             EXPECT_EQ(o["total"], 4000);
             // Free must have dropped below the total after the two graphics were stored.
             EXPECT_LT(o["free"].get<long long>(), 4000);
         }},
        {"nv list --link usb:0 --json", 0,
         [](const nlohmann::json& o) {
             ASSERT_EQ(o["graphics"].size(), 2u);
             // Keys are two-digit strings given in download order, so c.bmp gets "02".
             EXPECT_EQ(o["graphics"][1]["key"], "02");
             EXPECT_EQ(o["graphics"][1]["name"], "c.bmp");
         }},
        {"list --json", 0,
         [](const nlohmann::json& o) {
             EXPECT_EQ(o["model"], "RP-820");
             EXPECT_EQ(o["nv"].size(), 2u);
             // The list file records a.bmp's 40-dot width for the first NV entry.
             EXPECT_EQ(o["nv"][0]["width"], 40);
         }},
        {"ports --json", 0,
         [](const nlohmann::json& o) {
             EXPECT_NE(std::find(o["usb"].begin(), o["usb"].end(), "usb:0"), o["usb"].end());
         }},
        {"status --link tcp:127.0.0.1:1 --json", 3,
         [](const nlohmann::json& o) {
             EXPECT_EQ(o["ok"], false);
             EXPECT_FALSE(o["message"].get<std::string>().empty());
             EXPECT_NE(o["reason"].get<std::string>().find("127.0.0.1:1"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun run = Cli(c.command);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Exactly one newline: one object on one line and nothing else on stdout.
        ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        // With no callback and exceptions off, bad JSON yields a discarded value instead of
        // throwing.
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << run.out;
        c.check(object);
    }
}

TEST_F(CliTest, ManyPrintersAtOnceEachReportedAndTheFileOnlyWhenAllSucceeded) {
    // All twenty printers stay up for the whole test, each with its own out and capture paths.
    constexpr int kPrinters = 20;
    std::vector<std::unique_ptr<VirtualPrinterProcess>> printers;
    std::string links, all;
    for (int i = 0; i < kPrinters; ++i) {
        const std::string n = std::to_string(i);
        printers.push_back(std::make_unique<VirtualPrinterProcess>(
            std::vector<std::string>{"--tcp", "127.0.0.1:0", "--out", dir.File("out" + n),
                                     "--capture", dir.File("capture" + n)}));
        ASSERT_TRUE(printers.back()->Ready());
        // The first four printers are collected for the five-link run; all twenty are used later.
        if (i < 4)
            links += " --link " + NetworkLink(*printers.back());
        all += " --link " + NetworkLink(*printers.back());
    }
    // Five printers, the last refusing: the others complete, the status says one failed.
    const CliRun five =
        Cli("download" + links + " --link tcp:127.0.0.1:1 --memory flash --yes a.bmp b.bmp c.bmp");
    EXPECT_EQ(five.status, 3) << five.out << five.err;
    std::istringstream lines(five.out);
    int ok = 0;
    for (std::string line; std::getline(lines, line);)
        ok += line.find("  ok  ") != std::string::npos;
    EXPECT_EQ(ok, 4) << five.out;
    EXPECT_NE(five.out.find(
                  "tcp:127.0.0.1:1  通讯失败.请检查打印机是否与通讯端口正确连接。 (127.0.0.1:1："
                  "打开失败 — 打印机拒绝连接"),
              std::string::npos)
        << five.out;
    // The list file is written only if every link succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820"))) << "not every printer has the logos";

    // Twenty printers, served at once by the one process: all succeed, each
    // gets the bytes the others get, the stored-logo file is written once.
    std::vector<std::size_t> before;
    // Capture sizes before the run, so only this download's bytes are compared.
    for (int i = 0; i < kPrinters; ++i)
        before.push_back(test::ReadFileBytes(dir.File("capture" + std::to_string(i))).size());
    const CliRun twenty = Cli("download" + all + " --memory flash --yes a.bmp b.bmp c.bmp");
    EXPECT_EQ(twenty.status, 0) << twenty.out << twenty.err;
    EXPECT_EQ(std::count(twenty.out.begin(), twenty.out.end(), '\n'), kPrinters) << twenty.out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("RP-820")));
    // The largest growth any capture showed; every capture is then waited on until it has grown
    // that much.
    std::size_t most = 0;  // a printer may still be writing what it received to its capture
    for (int i = 0; i < kPrinters; ++i)
        most = std::max(
            most, test::ReadFileBytes(dir.File("capture" + std::to_string(i))).size() - before[i]);
    std::vector<unsigned char> first;
    for (int i = 0; i < kPrinters; ++i) {
        auto bytes =
            test::FileBytesOnceAtLeast(dir.File("capture" + std::to_string(i)), before[i] + most);
        // Drops what earlier runs left, keeping this download's bytes only.
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(before[i]));
        if (i == 0)
            first = bytes;
        EXPECT_FALSE(bytes.empty());
        // Every printer must have received byte for byte what printer 0 received.
        EXPECT_EQ(bytes, first) << "printer " << i;
    }

    // Two of them print.
    const std::string two =
        " --link " + NetworkLink(*printers[0]) + " --link " + NetworkLink(*printers[1]);
    const CliRun print = Cli("print" + two + " --memory flash --logos 2");
    EXPECT_EQ(print.status, 0) << print.out << print.err;
    for (int i = 0; i < 2; ++i) {
        const std::string receipts = dir.File("out" + std::to_string(i));
        // The downloads printed nothing: the print is the first receipt.
        ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(receipts + "/receipt-0001.txt")) << i;
        // Logo 2 at the default scale code 0.
        EXPECT_NE(ReadText(receipts + "/receipt-0001.txt").find("FS p 2 0"), std::string::npos);
    }
}

TEST_F(CliTest, NvGraphicsDownloadPrintAndDeleteOnEveryLink) {
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    struct LinkCase {
        const char* link;  // empty: the virtual printer's network address
        std::vector<std::string> printer;
    };
    // The same NV sequence over USB, serial, parallel simulation and TCP, each with a fresh
    // printer and out directory.
    const LinkCase cases[] = {
        {"usb:0", {"--usb", dir.File("lp0")}},
        {"serial:COM1:57600", {"--serial", dir.File("config/stampa/ports/com1")}},
        {"parallel:LPT1", {"--lpt-sim", dir.File("lpt1.sim")}},
        {"", {"--tcp", "127.0.0.1:0"}},
    };
    int run = 0;
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.printer.front());
        const std::string out = dir.File("nv-out" + std::to_string(run++));
        std::vector<std::string> args = c.printer;
        args.insert(args.end(), {"--out", out});
        VirtualPrinterProcess printer(args);
        ASSERT_TRUE(printer.Ready()) << printer.Output();
        // An empty link string selects the network address read from this case's printer.
        const std::string link =
            " --link " + (*c.link ? std::string(c.link) : NetworkLink(printer));
        const CliRun download = Cli("download" + link + " --memory nv --yes a.bmp b.bmp c.bmp");
        ASSERT_EQ(download.status, 0) << download.err;
        EXPECT_NE(download.out.find("3 logos downloaded to NV"), std::string::npos);
        // The same again: a printer that tells its keys is not written to.
        const CliRun again =
            Cli("download" + link + " --memory nv --yes a.bmp b.bmp c.bmp", "STAMPA_LANG=en");
        ASSERT_EQ(again.status, 0) << again.err;
        // The parallel link cannot read the keys back, so it defines all three again with three
        // writes. The other links see the keys unchanged and write nothing.
        EXPECT_NE(again.out.find(c.printer.front() == "--lpt-sim"
                                     ? "; NV: 3 defined, 0 unchanged, 0 deleted (3 NV writes)"
                                     : "NV graphics already up to date: 3 logos unchanged, "
                                       "nothing written; NV: 0 defined, 3 unchanged, 0 deleted "
                                       "(0 NV writes)"),
                  std::string::npos)
            << again.out;
        // On USB one FIFO carries every connection: let the printer see each end.
        int connections = 2;
        // Only on USB: waits until the printer has seen the nth connection end, then raises n, so
        // the next command's bytes start a new connection.
        const auto settle = [&] {
            if (c.printer.front() == "--usb")
                VirtualPrinterProcess::WaitForConnectionsEnded(out, connections++);
        };
        settle();
        // A key the printer does not hold (or, where it cannot tell, the NV list).
        const CliRun missing = Cli("print" + link + " --memory nv --logos 3,7");
        EXPECT_EQ(missing.status, 1);
        EXPECT_NE(missing.err.find("NV图形 07 不在打印机中。"), std::string::npos) << missing.err;
        settle();
        ASSERT_EQ(Cli("print" + link + " --memory nv --label --logos 3").status, 0);
        settle();
        // Deletes key 1. The list file must then show two NV graphics.
        ASSERT_EQ(Cli("nv delete" + link + " --logos 1 --yes").status, 0);
        EXPECT_NE(Cli("list").out.find("RP-820: 2 logos in NV graphics"), std::string::npos);
        settle();
        ASSERT_EQ(Cli("print" + link + " --memory nv").status, 0);
        std::string log;
        // Polls every 10 ms, for at most 500 tries, until a print of key 2 appears after the
        // delete of key 1.
        for (int i = 0; i < 500; ++i, usleep(10000)) {
            log = VirtualPrinterProcess::Journal(out);
            const auto deleted = log.find("NV DELETE 01");
            if (deleted != std::string::npos &&
                log.find("NV PRINT 02", deleted) != std::string::npos)
                break;
        }
        const auto label = log.find("TEXT \"=============== LOGO 3\"");
        const auto deleted = log.find("NV DELETE 01");
        EXPECT_NE(log.find("NV DEFINE 03 16x8"), std::string::npos) << log;
        // The label comes before key 3's print at scale 1x1.
        EXPECT_LT(label, log.find("NV PRINT 03 1x1")) << log;
        // The labelled print happens before the delete.
        EXPECT_LT(log.find("NV PRINT 03 1x1"), deleted) << log;
        // The last print, after the delete, includes key 2.
        EXPECT_NE(log.find("NV PRINT 02 1x1", deleted), std::string::npos) << log;
        // Key 1 is printed by none of the prints.
        EXPECT_EQ(log.find("NV PRINT 01"), std::string::npos) << log;
    }
}

TEST_F(CliTest, QuestionsOverEveryLinkThatCanRead) {
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    // The printer reports paper near its end, an open cover, and an NV capacity of 5000 bytes.
    const std::vector<std::string> flags = {"--paper-near-end", "--cover-open", "--nv-capacity",
                                            "5000"};
    const std::vector<std::vector<std::string>> printers = {
        {"--usb", dir.File("lp0")},
        {"--serial", dir.File("config/stampa/ports/com1")},
        {"--tcp", "127.0.0.1:0"}};
    // Only links that can carry answers back are tried. Each printer is destroyed at the end of
    // its pass, so the paths can be reused.
    for (const auto& transport : printers) {
        SCOPED_TRACE(transport.front());
        std::vector<std::string> args = transport;
        args.insert(args.end(), flags.begin(), flags.end());
        args.insert(args.end(), {"--out", dir.File("q-out")});
        VirtualPrinterProcess printer(args);
        ASSERT_TRUE(printer.Ready()) << printer.Output();
        const std::string link = transport.front() == "--usb" ? " --link usb:0"
                                 : transport.front() == "--serial"
                                     ? " --link serial:COM1"
                                     : " --link " + NetworkLink(printer);
        const CliRun status = Cli("status" + link);
        EXPECT_EQ(status.status, 0) << status.err;
        EXPECT_EQ(status.out, "online yes\ncover open\npaper near-end\n");
        ASSERT_EQ(Cli("download" + link + " --memory nv --yes a.bmp").status, 0);
        // The 40x20 a.bmp takes 40*20/8 = 100 bytes, so 5000 - 100 = 4900 is free.
        EXPECT_EQ(Cli("nv capacity" + link).out, "total 5000\nfree 4900\n") << "40 x 20: 100 bytes";
        // One line per graphic: key, a tab, then the file name.
        EXPECT_EQ(Cli("nv list" + link).out, "01\ta.bmp\n");
    }
    VirtualPrinterProcess parallel({"--lpt-sim", dir.File("lpt1.sim"), "--out", dir.File("q-out")});
    // The parallel simulation only writes, so status is refused with status 1.
    const CliRun cannot = Cli("status --link parallel:LPT1");
    EXPECT_EQ(cannot.status, 1);
    EXPECT_NE(cannot.err.find("cannot read from the printer over this link"), std::string::npos);
}

TEST_F(CliTest, NoPrinterAndBadArguments) {
    // No lp7 exists in dir. Opening fails with status 3, and stderr carries the device path and
    // the system's reason.
    const CliRun absent = Cli("download --link usb:7 --memory flash --yes a.bmp");
    EXPECT_EQ(absent.status, 3);
    EXPECT_NE(absent.err.find("通讯失败.请检查打印机是否与通讯端口正确连接。\n" + dir.File("lp7") +
                              "：打开失败 — 没有此设备：打印机是否已连接并开机？"
                              "（系统：No such file or directory）"),
              std::string::npos)
        << absent.err;
    // usb:9 is rejected as an argument (status 2), while usb:7 above passed parsing and failed
    // only to open.
    EXPECT_EQ(Cli("download --link usb:9 --memory flash a.bmp").status, 2);
    EXPECT_EQ(Cli("download --link usb:0 --memory rom a.bmp").status, 2);
    EXPECT_EQ(Cli("print --link usb:0 --memory flash --logos 1,x").status, 2);
    // Key 100 is out of range, --all together with --logos conflicts, and naming neither is
    // incomplete; all three are status 2.
    EXPECT_EQ(Cli("nv delete --link usb:0 --logos 100").status, 2);
    EXPECT_EQ(Cli("nv delete --link usb:0 --all --logos 1").status, 2);
    EXPECT_EQ(Cli("nv delete --link usb:0").status, 2);
    // Malformed TCP links: empty, no host, unclosed or trailing bracket, port 0, port above 65535,
    // and a non-numeric port. Each is status 2.
    for (const char* link : {"tcp:", "tcp::9100", "tcp:[::1", "tcp:[::1]x", "tcp:host:0",
                             "tcp:host:70000", "tcp:host:port"}) {
        EXPECT_EQ(
            Cli(std::string("download --link ") + link + " --memory flash --yes a.bmp").status, 2)
            << link;
    }
    // The shell has already truncated cli.err for this run's own stderr, so it is never a bitmap;
    // the CLI exits with status 1.
    const CliRun notBmp = Cli("download --link usb:0 --memory flash --yes cli.err");
    EXPECT_EQ(notBmp.status, 1);
    // A mistyped profile or model: exit 2 before any link is tried (no
    // printer is there, which would be 3) and before any file is written.
    const CliRun profile =
        Cli("download --link usb:0 --memory flash --yes --strict-width --profile TM-T88v5 a.bmp");
    EXPECT_EQ(profile.status, 2);
    EXPECT_NE(profile.err.find("--profile TM-T88v5: no such printer profile; the nearest known: "
                               "TM-T88V"),
              std::string::npos)
        << profile.err;
    // A two-model Stampa.ini for the unknown-model checks and the list that follows.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n"
                                             "[Pos2]\nName=RP-900\n";
    for (const char* command : {"download --link usb:0 --memory nv --yes --model RP-999 a.bmp",
                                "print --link usb:0 --memory flash --model RP-999",
                                "nv list --link usb:0 --model RP-999", "list --model RP-999"}) {
        const CliRun model = Cli(command);
        EXPECT_EQ(model.status, 2) << command;
        // Every command refuses the unknown model the same way, naming the nearest known models in
        // the order shown.
        EXPECT_NE(model.err.find("--model RP-999: no such printer model in Stampa.ini nor among "
                                 "the profiles; the nearest known: RP-900, RP-820"),
                  std::string::npos)
            << model.err;
    }
    // No file named after the unknown model, nor its .nv or .nv.sent companions, is left behind.
    for (const char* left : {"RP-999", "RP-999.nv", "RP-999.nv.sent"})
        EXPECT_FALSE(std::filesystem::exists(dir.File(left))) << left;
    EXPECT_EQ(Cli("list --model RP-900").status, 0) << "a model of Stampa.ini";
    // An unknown command is named with the commands; a bad value with the words taken.
    const struct {
        const char* command;
        const char* said;
    } usage[] = {
        {"donwload a.bmp",
         "'donwload' is no command; the commands are: convert, download, "
         "print, status, nv, list, ports, profiles"},
        {"nv lst --link usb:0", "'lst' is no command; the commands are: delete, capacity, list"},
        {"download --link usb:0 --memory rom a.bmp",
         "--memory: 'rom' is not accepted; use one of: flash, nv, ram"},
        {"print --link usb:0 --memory flash --scale huge",
         "--scale: 'huge' is not accepted; use one of: double, double-height, double-width, "
         "normal"},
        {"list --model ../../victim2.txt", "--model ../../victim2.txt: a model's name is no path"},
        {"download --link tcp:127.0.0.1:9 --link tcp:127.0.0.1:9 --memory flash --yes a.bmp",
         "--link tcp:127.0.0.1:9 and --link tcp:127.0.0.1:9 name the same printer"},
    };
    for (const auto& u : usage) {
        const CliRun run = Cli(u.command);
        EXPECT_EQ(run.status, 2) << u.command;
        EXPECT_NE(run.err.find(u.said), std::string::npos) << run.err;
    }
    // Configuration that is no regular file is not read: no hang, no flood.
    const CliRun zero = Cli("profiles", "STAMPA_PROFILES=/dev/zero");
    EXPECT_NE(zero.status, 0);
    EXPECT_NE(zero.err.find("/dev/zero 不是普通文件"), std::string::npos) << zero.err;
    std::filesystem::remove(dir.File("Stampa.ini"));
    // A FIFO under the Stampa.ini name is skipped with a message, and list still succeeds on its
    // defaults.
    ASSERT_EQ(mkfifo(dir.File("Stampa.ini").c_str(), 0600), 0);
    const CliRun fifo = Cli("list");
    EXPECT_EQ(fifo.status, 0) << "the defaults hold";
    EXPECT_NE(fifo.err.find("Stampa.ini 不是普通文件"), std::string::npos) << fifo.err;
    std::filesystem::remove(dir.File("Stampa.ini"));
    // A symlink to /dev/zero is judged by its target and refused the same way.
    std::filesystem::create_symlink("/dev/zero", dir.File("Stampa.ini"));
    EXPECT_NE(Cli("list").err.find("Stampa.ini 不是普通文件"), std::string::npos);
    std::filesystem::remove(dir.File("Stampa.ini"));
    // A model of Stampa.ini named like a path is left out, and said so.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nNumber=2\n[Pos1]\nName=../../victim.txt\n"
                                             "[Pos2]\nName=RP-900\n";
    const CliRun refused = Cli("list");
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.err.find("../../victim.txt"), std::string::npos) << refused.err;
    // No file may appear two directories above dir under that name.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path().parent_path() / "victim.txt"));
}

TEST_F(CliTest, ConvertPrintsTheConvertedPath) {
    // Error-method conversion of the 24-bit b.bmp with a contrast setting.
    const CliRun run = Cli("convert b.bmp --method error --contrast 20");
    EXPECT_EQ(run.status, 0) << run.err;
    // The output name comes from the input name as given, written to the working directory.
    EXPECT_EQ(run.out, "bTemp.bmp\n") << "named after the input as given";
    EXPECT_TRUE(std::filesystem::exists(dir.File("bTemp.bmp")));
    // A 1-bit input needs no conversion, so its own name is printed.
    EXPECT_EQ(Cli("convert a.bmp").out, "a.bmp\n") << "already 1-bit";
    // A missing input fails with status 1.
    EXPECT_EQ(Cli("convert missing.bmp").status, 1);
}

}  // namespace
}  // namespace stampa
