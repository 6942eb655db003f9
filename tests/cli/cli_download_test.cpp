// stampa-cli downloading and printing on one printer, over each link, and its refusals.
#include "cli/cli_fixture.h"

namespace stampa::cli_test {
namespace {

// FLASH download of three logos over USB, then a labelled double-size print of logos 2 and 3. Each
// label must come before its logo in the receipt.
TEST_F(CliTest, DownloadThreeThenPrintTwoDoubleUnderLabels) {
    auto printer = StartPrinter();
    const CliRun download = Cli("download --link usb:0 --memory flash --yes a.bmp b.bmp c.bmp");
    ASSERT_EQ(download.status, 0) << download.err;
    // The confirmation question must not appear at all when --yes is given.
    EXPECT_EQ(download.err.find("继续吗"), std::string::npos) << "--yes asks nothing";
    EXPECT_NE(download.err.find("sent 3/3"), std::string::npos) << download.err;
    // A FIFO cannot tell two writers apart: wait until the printer saw the
    // download's connection end. It printed nothing, so it made no receipt.
    ASSERT_TRUE(VirtualPrinterProcess::WaitForConnectionsEnded(dir.File("out"), 1));
    EXPECT_FALSE(std::filesystem::exists(dir.File("out/receipt-0001.txt")));

    const CliRun print =
        Cli("print --link usb:0 --memory flash --logos 2,3 --scale double --label");
    ASSERT_EQ(print.status, 0) << print.err;
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.txt")));
    const std::string log = ReadText(dir.File("out/receipt-0001.txt"));
    // In the journal, "FS p 2 3" is logo 2 printed at mode 3, which is what --scale double
    // produces.
    const auto label2 = log.find("TEXT \"=============== LOGO 2\"");
    const auto logo2 = log.find("FS p 2 3");
    const auto label3 = log.find("TEXT \"=============== LOGO 3\"");
    const auto logo3 = log.find("FS p 3 3");
    EXPECT_LT(label2, logo2) << log;
    EXPECT_LT(logo2, label3);
    EXPECT_LT(label3, logo3);
    EXPECT_NE(logo3, std::string::npos);
    // The trailing space keeps the search from matching other numbers that begin with 1.
    EXPECT_EQ(log.find("FS p 1 "), std::string::npos) << "logo 1 was not asked for";
}

TEST_F(CliTest, DownloadAndPrintOverTheSerialLink) {
    // COM1 is a link in the ports folder to the virtual printer's pseudo-terminal.
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    VirtualPrinterProcess printer(
        {"--serial", dir.File("config/stampa/ports/com1"), "--out", dir.File("out")});
    ASSERT_TRUE(printer.Ready()) << printer.Output();
    const CliRun ports = Cli("ports");
    // The ports listing shows the COM1 name, the link's path in the ports folder, and the
    // pseudo-terminal it points to.
    EXPECT_NE(
        ports.out.find("serial:COM1  " + dir.File("config/stampa/ports/com1") + " -> /dev/pts/"),
        std::string::npos)
        << ports.out;
    // The rate is part of the link itself: serial:COM1:57600.
    const CliRun download =
        Cli("download --link serial:COM1:57600 --memory flash --yes a.bmp c.bmp");
    ASSERT_EQ(download.status, 0) << download.err;
    const CliRun print = Cli("print --link serial:COM1:57600 --memory flash --label");
    ASSERT_EQ(print.status, 0) << print.err;
    // Whether the two connections' bytes make one receipt or two depends on
    // whether the printer saw the port closed in between: read them all.
    std::string log;
    // Polls every 10 ms for up to about 5 s until the print's form feed appears in the journal.
    for (int i = 0; i < 500 && log.find("FF") == std::string::npos; ++i) {
        usleep(10000);
        log = VirtualPrinterProcess::Journal(dir.File("out"));
    }
    // Without --scale, both logos print at mode 0.
    EXPECT_NE(log.find("FS p 1 0"), std::string::npos) << log;
    EXPECT_NE(log.find("FS p 2 0"), std::string::npos) << log;
    EXPECT_EQ(log.find("ESC @"), std::string::npos) << "no ESC @ on a serial link";
}

// Same flow over the simulated parallel port, printing only logo 3 at double width.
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
    // All three downloaded logos are registered in one FS q.
    EXPECT_NE(log.find("FS q 3"), std::string::npos) << log;
    // --scale double-width appears as mode 1.
    EXPECT_NE(log.find("FS p 3 1"), std::string::npos) << log;
    EXPECT_NE(log.find("ESC @"), std::string::npos) << "ESC @ follows the link test on parallel";
}

// The list file written under the --model name is read back with the program's own loader, and its
// names, paths and widths are checked.
TEST_F(CliTest, StoredLogoFileIsTheProgramsOwn) {
    auto printer = StartPrinter();
    ASSERT_EQ(Cli("download --link usb:0 --memory flash --yes --model RP-900 a.bmp b.bmp").status,
              0);
    LogoStore store;
    // The test expects the loader to return 1 for this file.
    ASSERT_EQ(LoadLogoList(store, dir.File("RP-900")), 1);
    ASSERT_EQ(store.StoredFlashLogos.Count(), 2);
    EXPECT_EQ(store.StoredFlashLogos.GetName(1), "b.bmp");
    EXPECT_EQ(store.StoredFlashLogos.GetPath(0), dir.File("a.bmp"));
    // a.bmp is 40 dots wide, and the list keeps that width.
    EXPECT_EQ(store.StoredFlashLogos.GetWidth(0), 40u);
    const CliRun list = Cli("list --model RP-900");
    EXPECT_NE(list.out.find("RP-900: 2 logos in FLASH"), std::string::npos) << list.out;
    // A list file that cannot be written is named with the reason, and the
    // command exits 1: the printer has the logos, but the record would lie.
    std::filesystem::create_directory(dir.File("TM-T88V"));
    const CliRun unsaved = Cli("download --link usb:0 --memory flash --yes --model TM-T88V a.bmp");
    // The logo did reach the printer, yet the command exits 1 and names the path it could not
    // write.
    EXPECT_EQ(unsaved.status, 1);
    EXPECT_NE(unsaved.err.find("已下载到打印机，但无法保存列表文件 " + dir.File("TM-T88V") + "："),
              std::string::npos)
        << unsaved.err;
}

// The records name the pictures the operator picked — a 1-bit BMP, a 24-bit
// BMP and a PNG — never the picture cache Stampa converts them in; FLASH's
// list and NV's alike.
TEST_F(CliTest, RecordsNameThePicturesPickedNotTheCache) {
    auto printer = StartPrinter();
    // A 24 × 12 colour PNG, so the download must convert it and cannot use it as it is.
    WriteFileBytes(dir.File("p.png"), test::Png(24, 12, [](int x, int y) {
                       return test::Rgba{static_cast<unsigned char>(x * 10), 40,
                                         static_cast<unsigned char>(y * 20), 255};
                   }));
    const std::vector<std::string> picked = {dir.File("a.bmp"), dir.File("b.bmp"),
                                             dir.File("p.png")};
    for (const char* memory : {"flash", "nv"}) {
        SCOPED_TRACE(memory);
        const CliRun run = Cli(std::string("download --link usb:0 --yes --memory ") + memory +
                               " a.bmp b.bmp p.png");
        ASSERT_EQ(run.status, 0) << run.err;
        // NV downloads are recorded in RP-820.nv, FLASH downloads in RP-820.
        const std::string record = dir.File(memory == std::string("nv") ? "RP-820.nv" : "RP-820");
        CLogoList list;
        ASSERT_EQ(LoadLogoListInto(list, record), 1);
        ASSERT_EQ(list.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.GetPath(i), picked[static_cast<std::size_t>(i)]) << i;
        const auto bytes = test::ReadFileBytes(record);
        // Searches the raw bytes of the record, so no cache path may appear anywhere in it.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("picture-cache"), std::string::npos);
    }
}

// Chinese names with spaces for the working folder, the pictures' folder and
// the pictures: the records name the pictures in full, and the records and the
// picture cache are in the working folder, nowhere else.
TEST_F(CliTest, ChineseFoldersAndNamesWithSpaces) {
    auto printer = StartPrinter();
    const std::string pictures = dir.File("店铺 标志");
    std::filesystem::create_directories(dir.File("工作 目录"));
    std::filesystem::create_directories(pictures);
    std::filesystem::copy_file(dir.File("b.bmp"), pictures + "/欢迎 光临.bmp");
    std::filesystem::copy_file(dir.File("a.bmp"), pictures + "/单色.bmp");
    WriteFileBytes(pictures + "/照片 JPEG.jpg", test::Jpeg(24, 12, [](int x, int y) {
                       return test::Rgba{static_cast<unsigned char>(x * 10), 90,
                                         static_cast<unsigned char>(y * 20), 255};
                   }));
    const std::vector<std::string> picked = {pictures + "/欢迎 光临.bmp", pictures + "/单色.bmp",
                                             pictures + "/照片 JPEG.jpg"};
    for (const char* memory : {"flash", "nv"}) {
        SCOPED_TRACE(memory);
        // Run with 工作 目录 as the working folder, hence the ../ paths. The single quotes keep each
        // name with spaces as one argument.
        const CliRun run = Cli(std::string("download --link usb:0 --yes --memory ") + memory +
                                   " '../店铺 标志/欢迎 光临.bmp' '../店铺 标志/单色.bmp' "
                                   "'../店铺 标志/照片 JPEG.jpg'",
                               "", "cli", "工作 目录");
        ASSERT_EQ(run.status, 0) << run.err;
        CLogoList list;
        ASSERT_EQ(
            LoadLogoListInto(list, dir.File(memory == std::string("nv") ? "工作 目录/RP-820.nv"
                                                                        : "工作 目录/RP-820")),
            1);
        ASSERT_EQ(list.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(list.GetPath(i), picked[static_cast<std::size_t>(i)]) << i;
    }
    const CliRun print =
        Cli("print --link usb:0 --memory flash --logos all", "", "cli", "工作 目录");
    EXPECT_EQ(print.status, 0) << print.err;
    std::vector<std::string> caches;
    // Walks the whole test folder, so a picture-cache made anywhere else would be caught.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.path().filename() == "picture-cache")
            caches.push_back(entry.path().string());
    // Exactly one cache is expected, inside the working folder.
    EXPECT_EQ(caches, std::vector<std::string>{dir.File("工作 目录/picture-cache")});
}

TEST_F(CliTest, LimitsAndCancelAreRefusals) {
    auto printer = StartPrinter();
    // Nine pictures for RAM, one more than its limit of eight, are refused with exit 1.
    const CliRun nine =
        Cli("download --link usb:0 --memory ram --yes a.bmp a.bmp a.bmp a.bmp a.bmp a.bmp a.bmp "
            "a.bmp a.bmp");
    EXPECT_EQ(nine.status, 1);
    EXPECT_NE(nine.err.find("RAM中只能存储8个位图!"), std::string::npos) << nine.err;
    // --link placed after the other options still takes only its own value; a.bmp and c.bmp remain
    // files.
    const CliRun linkFirst = Cli("download --memory ram --yes --link usb:0 a.bmp c.bmp");
    EXPECT_EQ(linkFirst.status, 0) << "--link takes one value; the files follow" << linkFirst.err;
    // Without --yes, and with no terminal to ask, the question counts as Cancel and the command
    // exits 1.
    const CliRun unconfirmed = Cli("download --link usb:0 --memory flash a.bmp");
    EXPECT_EQ(unconfirmed.status, 1) << "no --yes and no terminal: Cancel";
    // Nothing was ever downloaded to FLASH for TM-T88V, so printing from it is refused.
    const CliRun noFlash = Cli("print --link usb:0 --memory flash --model TM-T88V");
    EXPECT_EQ(noFlash.status, 1);
    EXPECT_NE(noFlash.err.find("请先将位图下载到FLASH!"), std::string::npos);
    // None of these refused commands may have written the RP-820 list.
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820")));
}

TEST_F(CliTest, PaperWidthFromTheProfileWarnsOrRefusesAndNvNeedsGraphics) {
    // 600 dots across, wider than TM-T88V's 512, with every seventh column black.
    WriteFileBytes(dir.File("wide.bmp"), Bmp1(600, 16, [](int x, int) { return x % 7 == 0; }));
    auto printer = StartPrinter({"--capture", dir.File("capture"), "--profile", "TM-T88V"});
    // Looks in the raw capture for the bytes 0x1D 0x2A (GS *), which show that a definition
    // reached the printer.
    const auto defined = [this] {  // GS * reached the printer
        const auto bytes = test::ReadFileBytes(dir.File("capture"));
        const unsigned char gsStar[] = {0x1D, 0x2A};
        return std::search(bytes.begin(), bytes.end(), gsStar, gsStar + 2) != bytes.end();
    };
    // With --strict-width the too-wide picture is refused before anything is sent.
    const CliRun strict =
        Cli("download --link usb:0 --memory ram --yes --profile TM-T88V --strict-width wide.bmp");
    EXPECT_EQ(strict.status, 1) << strict.err;
    EXPECT_NE(strict.err.find("wide.bmp：600 > 512"), std::string::npos) << strict.err;
    EXPECT_FALSE(defined()) << "nothing sent";
    // Without --strict-width the same picture only warns and is still sent.
    const CliRun warned =
        Cli("download --link usb:0 --memory ram --yes --profile TM-T88V wide.bmp");
    EXPECT_EQ(warned.status, 0) << warned.err;
    EXPECT_NE(warned.err.find("wide.bmp：600 > 512"), std::string::npos) << warned.err;
    // One row of 600 dots is 600 / 8 = 75 bytes, so the picture's 16 rows make 75 × 16 = 1200
    // bytes of dot data.
    EXPECT_TRUE(test::FileBytesOnceAtLeast(dir.File("capture"), 600 / 8 * 16).size() > 1200);
    // Fitted to the paper: 512 dots across, and the receipt shows it whole.
    const CliRun fitted = Cli("convert --fit-width --profile TM-T88V wide.bmp");
    ASSERT_EQ(fitted.status, 0) << fitted.err;
    const std::string converted = dir.File(fitted.out.substr(0, fitted.out.find('\n')));
    const auto header = ReadBitmapHeader(converted);
    ASSERT_TRUE(header) << converted;
    EXPECT_EQ(header->width, 512);
    EXPECT_EQ(header->bitCount, 1);
    std::filesystem::copy_file(converted, dir.File("fitted.bmp"));
    EXPECT_EQ(Cli("download --link usb:0 --memory flash --yes --profile TM-T88V --strict-width "
                  "fitted.bmp")
                  .status,
              0);
    // The fitted picture now passes the strict width check, both when downloaded and when printed.
    EXPECT_EQ(Cli("print --link usb:0 --memory flash --profile TM-T88V --strict-width").status, 0);
    // The print may not land in the first receipt, so every .txt receipt is read again on each 10
    // ms poll, up to 300 times.
    std::string receipts;  // every receipt's log, once the print's is there
    for (int wait = 0; wait < 300 && receipts.find("FS p 1") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        receipts.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir.File("out")))
            if (e.path().extension() == ".txt")
                receipts += ReadText(e.path().string());
    }
    EXPECT_NE(receipts.find("FS p 1"), std::string::npos) << receipts;
    // Nothing of the fitted picture was clipped.
    EXPECT_EQ(receipts.find("clipped"), std::string::npos) << receipts;
    // RP326's profile says it has no NV graphics.
    const CliRun nv = Cli("download --link usb:0 --memory nv --yes --profile RP326 a.bmp");
    EXPECT_EQ(nv.status, 1);
    EXPECT_NE(nv.err.find("--force"), std::string::npos) << nv.err;
    const CliRun profiles = Cli("profiles");
    // The profiles table lists each model's maker, width in dots, paper width and feature flags in
    // fixed columns.
    EXPECT_NE(profiles.out.find("TM-T88V            Epson              512 dots     80 mm  "
                                "graphics:yes raster:yes column:yes"),
              std::string::npos)
        << profiles.out;
}

// A PNG and a JPEG downloaded like BMPs; then printed directly (GS v 0) over
// USB and the network, storing nothing.
TEST_F(CliTest, PicturesDownloadAndPrintDirectlyOverUsbAndTheNetwork) {
    // Rows with y below 4 are fully transparent, so the conversion must handle alpha.
    const auto shade = [](int x, int y) {
        return test::Rgba{static_cast<unsigned char>(x * 8), static_cast<unsigned char>(y * 8), 0,
                          static_cast<unsigned char>(y < 4 ? 0 : 255)};
    };
    WriteFileBytes(dir.File("logo.png"), test::Png(30, 20, shade));
    WriteFileBytes(dir.File("photo.jpg"), test::Jpeg(16, 24, shade, 6));
    auto usb = StartPrinter();
    VirtualPrinterProcess network({"--tcp", "127.0.0.1:0", "--out", dir.File("net")});
    ASSERT_TRUE(network.Ready());
    const CliRun download = Cli("download --link usb:0 --memory nv --yes logo.png photo.jpg");
    ASSERT_EQ(download.status, 0) << download.err;
    EXPECT_NE(download.out.find("2 logos downloaded to NV"), std::string::npos) << download.out;
    for (const std::string& link : {std::string("usb:0"), NetworkLink(network)}) {
        SCOPED_TRACE(link);
        // The USB print keeps the default left alignment; the network print is centred.
        const std::string align = link == "usb:0" ? "" : " --align center";
        const CliRun direct =
            Cli("print --direct --link " + link + align + " --scale double logo.png photo.jpg");
        ASSERT_EQ(direct.status, 0) << direct.err;
        EXPECT_EQ(direct.out, "已试打印 logo.png、photo.jpg\n");
    }
    // The NV download printed nothing: the USB printer's first receipt is the test print.
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.txt")));
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("net/receipt-0001.txt")));
    for (const std::string& log :
         {ReadText(dir.File("out/receipt-0001.txt")), ReadText(dir.File("net/receipt-0001.txt"))}) {
        // The 30-dot-wide PNG prints as 32 × 20, its width rounded up to whole bytes; the 16 × 24
        // JPEG prints as 24 × 16.
        EXPECT_NE(log.find("GS v 0 3 32x20"), std::string::npos) << log;
        EXPECT_NE(log.find("GS v 0 3 24x16"), std::string::npos) << "the JPEG turned upright";
        EXPECT_EQ(log.find("NV DEFINE"), std::string::npos) << "nothing stored";
    }
    // Left sends no ESC a; centred frames every logo, and left again after the last.
    EXPECT_EQ(ReadText(dir.File("out/receipt-0001.txt")).find("ESC a"), std::string::npos);
    const std::string centred = ReadText(dir.File("net/receipt-0001.txt"));
    // Centring comes before the first picture, and the return to left comes after the last one.
    EXPECT_LT(centred.find("ESC a 1"), centred.find("GS v 0 3 32x20")) << centred;
    EXPECT_LT(centred.find("GS v 0 3 24x16"), centred.rfind("ESC a 0"));
    // Without --direct, printing named pictures needs --memory, so this exits 2.
    EXPECT_EQ(Cli("print --link usb:0 logo.png").status, 2) << "stored logos need --memory";
}

TEST_F(CliTest, DroppedOrStalledConnectionIsACommunicationFailure) {
    // More than a pipe's 64 KiB beyond the drop, so the writer meets the closed device.
    WriteFileBytes(dir.File("big.bmp"), Bmp1(1600, 200, [](int x, int) { return x % 2 == 0; }));
    for (const char* fault : {"--drop-after", "--stall-after"}) {
        SCOPED_TRACE(fault);
        // The printer drops, or stops reading, after 3000 bytes.
        auto printer = StartPrinter({fault, "3000"});
        const auto start = std::chrono::steady_clock::now();
        const CliRun run =
            Cli("download --link usb:0 --memory flash --yes big.bmp big.bmp big.bmp");
        // A stalled printer must end in a failure within 10 s rather than hang the download.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(run.status, 3);
        // The message names the picture being sent (the first of three) and the device path that
        // failed.
        EXPECT_NE(run.err.find("通讯失败，请重试! 发送第 1 个位图（共 3 个）时：" +
                               dir.File("lp0") + "：发送失败"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820")));
    }
    // The FLASH was being rewritten when the link failed: what it holds is
    // unknown until a download completes, and nothing is printed from it.
    EXPECT_NE(Cli("list").out.find("RP-820: FLASH unknown"), std::string::npos);
    auto printer = StartPrinter();
    const CliRun print = Cli("print --link usb:0 --memory flash --logos 1");
    EXPECT_EQ(print.status, 1);
    EXPECT_NE(print.err.find("FLASH中的位图未知"), std::string::npos) << print.err;
    // One completed download replaces the unknown mark with the real list.
    ASSERT_EQ(Cli("download --link usb:0 --memory flash --yes a.bmp").status, 0);
    EXPECT_NE(Cli("list").out.find("RP-820: 1 logo in FLASH"), std::string::npos)
        << "a completed download makes the list true again";
}

// Two printers of one model: D's FLASH download is killed half-way while C's
// completes. The "unknown" mark is D's alone: C's completed download clears
// only its own, printing from D is refused, from C it goes.
TEST_F(CliTest, AKilledFlashDownloadMarksOnlyItsOwnPrinter) {
    WriteFileBytes(dir.File("big.bmp"), Bmp1(1600, 200, [](int x, int) { return x % 2 == 0; }));
    VirtualPrinterProcess c(
        {"--tcp", "127.0.0.1:0", "--out", dir.File("c"), "--state", dir.File("c.state")});
    VirtualPrinterProcess d({"--tcp", "127.0.0.1:0", "--out", dir.File("d"), "--state",
                             dir.File("d.state"), "--stall-after", "3000"});
    ASSERT_TRUE(c.Ready() && d.Ready());
    const std::string toC = " --link " + NetworkLink(c), toD = " --link " + NetworkLink(d);
    // Runs the CLI under timeout, which sends SIGKILL after 3 s while D stalls; 137 is 128 + 9,
    // death by signal 9.
    const CliRun killed =
        Cli("download" + toD + " --memory flash --yes big.bmp", "timeout -s KILL 3 env");
    EXPECT_EQ(killed.status, 137) << "killed while D stalls";
    ASSERT_EQ(Cli("download" + toC + " --memory flash --yes a.bmp c.bmp").status, 0);
    // The unknown mark is kept per printer; the test expects a single '@' in it, for D alone.
    const std::string mark = ReadText(dir.File("RP-820.unknown"));
    EXPECT_EQ(std::count(mark.begin(), mark.end(), '@'), 1) << "D's alone: " << mark;
    EXPECT_NE(Cli("list").out.find("RP-820: FLASH unknown"), std::string::npos)
        << "for some printer of the model";
    const CliRun fromD = Cli("print" + toD + " --memory flash --logos 1");
    EXPECT_EQ(fromD.status, 1);
    EXPECT_NE(fromD.err.find("FLASH中的位图未知"), std::string::npos) << fromD.err;
    // C's completed download cleared only C's mark, so printing from C goes ahead.
    EXPECT_EQ(Cli("print" + toC + " --memory flash --logos 1").status, 0);
}

// download --plan over every memory and a link that reads and one that does
// not: what it would do, and nothing stored in the printer or written in the
// working folder.
TEST_F(CliTest, PlanSaysWhatADownloadWouldDoAndWritesNothing) {
    VirtualPrinterProcess network({"--tcp", "127.0.0.1:0", "--out", dir.File("n")});
    VirtualPrinterProcess parallel({"--lpt-sim", dir.File("lpt1.sim"), "--out", dir.File("p")});
    ASSERT_TRUE(network.Ready() && parallel.Ready());
    const std::string tcp = NetworkLink(network);
    // Puts a.bmp and c.bmp in the network printer's NV first, as keys 01 and 02, so the plan has
    // something to compare against.
    ASSERT_EQ(Cli("download --link " + tcp + " --memory nv --yes a.bmp c.bmp").status, 0);
    // Lists every regular file with its size, skipping the CLI's own files, the command log, the
    // receipts and the simulated port. What remains is what a download could write.
    const auto folder = [this] {
        std::string listing;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.Path())) {
            const std::string name = e.path().filename().string();
            if (e.is_regular_file() && name.find("cli.") != 0 && name != "commands.log" &&
                name.find("receipt-") != 0 && name != "lpt1.sim")
                listing += e.path().string() + " " + std::to_string(e.file_size()) + "\n";
        }
        return listing;
    };
    const std::string before = folder();
    // Remembers the journal length, so that only what the plans sent is examined afterwards.
    const std::size_t journal = VirtualPrinterProcess::Journal(dir.File("n")).size();
    const struct {
        const char* memory;
        std::string link;
        const char* expected;  // in the printer's JSON object
    } cases[] = {
        {"nv", tcp,
         R"("defined":1,"unchanged":1,"deleted":0,"nvWrites":1,"planned":true,)"
         R"("define":["02"],"keep":["01"],"delete":[],"deleteAll":false,)"
         R"("confirmed":true})"},
        {"nv", "parallel:LPT1", R"("define":["01","02"],"keep":[],"delete":[],)"},
        {"flash", tcp, R"("planned":true,"memory":"flash","logos":2})"},
        {"ram", "parallel:LPT1", R"("planned":true,"memory":"ram","logos":2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.memory) + " " + c.link);
        const CliRun plan = Cli(std::string("download --plan --json --memory ") + c.memory +
                                " --link " + c.link + " a.bmp b.bmp");
        EXPECT_EQ(plan.status, 0) << plan.err;
        EXPECT_NE(plan.out.find(c.expected), std::string::npos) << plan.out;
    }
    EXPECT_EQ(folder(), before) << "nothing written in the working folder";
    const std::string written = VirtualPrinterProcess::Journal(dir.File("n")).substr(journal);
    // None of the storing commands may appear in what the plans sent.
    for (const char* command : {"NV DEFINE", "NV DELETE", "FS q", "GS *"})
        EXPECT_EQ(written.find(command), std::string::npos) << command << "\n" << written;
    // A plan the download would refuse is refused alike.
    const CliRun tooMany = Cli("download --plan --memory ram --link " + tcp +
                               " a.bmp b.bmp c.bmp a.bmp b.bmp c.bmp a.bmp b.bmp c.bmp a.bmp");
    EXPECT_EQ(tooMany.status, 1) << tooMany.err;
}

}  // namespace
// Conversions for thermal paper: each picture kind's default, Stampa.ini's
// Method= ([Common], then the model's) and Density=, kept by `density`
// without touching the rest of the file, and the calibration print.
TEST_F(CliTest, ThermalConversionsFollowTheDefaultsAndTheModelsDensity) {
    // A 40 × 30 grey gradient, so the choice of conversion method changes the output.
    WriteFileBytes(dir.File("shade.png"), test::Png(40, 30, [](int x, int y) {
                       const auto v = static_cast<unsigned char>(x * 6 + y * 2);
                       return test::Rgba{v, v, v, 255};
                   }));
    // Converts into out.bmp each time and returns its bytes, so runs can be compared byte for
    // byte.
    const auto converted = [&](const std::string& arguments) {
        const CliRun run = Cli("convert " + arguments + " -o out.bmp");
        EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
        return test::ReadFileBytes(dir.File("out.bmp"));
    };
    const auto autoPng = converted("shade.png --method auto");
    EXPECT_EQ(converted("shade.png"), autoPng) << "a PNG: Auto";
    EXPECT_NE(converted("shade.png --method m3"), autoPng);
    // A BMP's default is Dither M3, unlike a PNG's default, Auto.
    EXPECT_EQ(converted("b.bmp"), converted("b.bmp --method m3")) << "a BMP: Dither M3";

    // CRLF lines with a comment, so the check below can show that `density` keeps the file as it
    // was.
    std::ofstream(dir.File("Stampa.ini"))
        << "; the shop's printers\r\n[Common]\r\nMethod=atkinson\r\n"
        << "[Pos1]\r\nName=RP-820\r\n";
    // Method= under [Common] now becomes the default for both picture kinds.
    EXPECT_EQ(converted("b.bmp"), converted("b.bmp --method atkinson"));
    EXPECT_EQ(converted("shade.png"), converted("shade.png --method atkinson"));
    // The density is appended to the [Pos1] section, whose Name= is RP-820, and written with two
    // decimals.
    const CliRun kept = Cli("density 1.2");
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, "RP-820: density 1.20\n");
    EXPECT_EQ(ReadText(dir.File("Stampa.ini")),
              "; the shop's printers\r\n[Common]\r\nMethod=atkinson\r\n[Pos1]\r\nName=RP-820\r\n"
              "Density=1.20\r\n");
    // With Density=1.20 set, fs already uses tone 1.2, so adding --tone 1.2 changes nothing, while
    // --tone 1.0 does.
    EXPECT_EQ(converted("shade.png --method fs"), converted("shade.png --method fs --tone 1.2"));
    EXPECT_NE(converted("shade.png --method fs"), converted("shade.png --method fs --tone 1.0"));
    // A density of 2 is rejected with exit 2.
    EXPECT_EQ(Cli("density 2").status, 2);

    auto printer = StartPrinter();
    const CliRun calibration = Cli("print --calibration --link usb:0");
    ASSERT_EQ(calibration.status, 0) << calibration.err;
    ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File("out/receipt-0001.txt")));
    const std::string receipt = ReadText(dir.File("out/receipt-0001.txt"));
    std::size_t strips = 0;
    for (std::size_t at = receipt.find("GS v 0"); at != std::string::npos;
         at = receipt.find("GS v 0", at + 1))
        ++strips;
    // Seven strips, each printed with GS v 0, labelled from 0.70 to 1.30 in steps of 0.10: 0.70 +
    // 6 × 0.10 = 1.30.
    EXPECT_EQ(strips, 7u) << receipt;
    EXPECT_LT(receipt.find("1  0.70"), receipt.find("7  1.30")) << receipt;
    EXPECT_NE(receipt.find("(cut)"), std::string::npos);
}

// convert: where each kind of picture is read from and where its 1-bit file
// goes: a 1-bit BMP copied to -o as it is, a GIF beside itself as NAMETemp.bmp,
// a 32-bit BMP brought in as the 24-bit BMP of the same dots, a broken PNG
// refused with nothing written.
TEST_F(CliTest, ConvertTakesEveryPictureKindAndWritesOnlyWhatItIsAskedTo) {
    const auto shade = [](int x, int y) {
        return Rgb{static_cast<unsigned char>(x * 9), static_cast<unsigned char>(y * 13), 70};
    };
    // A 20 × 12, 32-bit BMP header with pixels at offset 54: 20 × 12 × 4 = 960 data bytes, 54 +
    // 960 = 1014 bytes in all.
    std::vector<unsigned char> bmp32 =
        test::BmpHeader(20, 12, 32, 0, 54, 20 * 12 * 4, 54 + 20 * 12 * 4);
    for (int r = 0; r < 12; ++r) {
        for (int x = 0; x < 20; ++x) {
            // BMP rows run bottom-up, so file row r holds the picture's y = 11 − r.
            const Rgb c = shade(x, 11 - r);  // bottom-up rows
            // Each pixel is stored as blue, green, red, then alpha 255.
            bmp32.insert(bmp32.end(), {c.b, c.g, c.r, 255});
        }
    }
    WriteFileBytes(dir.File("deep.bmp"), bmp32);
    WriteFileBytes(dir.File("flat.bmp"), Bmp24(20, 12, shade));
    // An 8 × 4 GIF with a black-and-white palette and all 32 pixels set to index 0.
    WriteFileBytes(dir.File("logo.gif"), test::Gif(8, 4, {{0, 0, 0, 255}, {255, 255, 255, 255}},
                                                   {std::vector<unsigned char>(32, 0)}));
    auto broken = test::Png(10, 10, [](int, int) { return test::Rgba{1, 2, 3, 255}; });
    // Cutting the PNG to half its bytes makes it unreadable.
    broken.resize(broken.size() / 2);
    WriteFileBytes(dir.File("broken.png"), broken);

    const CliRun copied = Cli("convert a.bmp -o m.bmp");
    ASSERT_EQ(copied.status, 0) << copied.err;
    // A 1-bit BMP is copied unchanged.
    EXPECT_EQ(test::ReadFileBytes(dir.File("m.bmp")), test::ReadFileBytes(dir.File("a.bmp")));
    const CliRun gif = Cli("convert logo.gif");
    ASSERT_EQ(gif.status, 0) << gif.err;
    // Without -o, the result is written beside the GIF as logoTemp.bmp and its name is printed.
    EXPECT_EQ(gif.out, "logoTemp.bmp\n");
    EXPECT_TRUE(std::filesystem::exists(dir.File("logoTemp.bmp")));
    ASSERT_EQ(Cli("convert deep.bmp --method m3 -o deep1.bmp").status, 0);
    ASSERT_EQ(Cli("convert flat.bmp --method m3 -o flat1.bmp").status, 0);
    // The 32-bit BMP and the 24-bit BMP of the same dots must give identical 1-bit files.
    EXPECT_EQ(test::ReadFileBytes(dir.File("deep1.bmp")),
              test::ReadFileBytes(dir.File("flat1.bmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("deepTemp.bmp"))) << "nothing beside it";
    const CliRun refused = Cli("convert broken.png -o none.bmp");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("broken.png"), std::string::npos) << refused.err;
    // The refused PNG leaves no output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.bmp")));
}

}  // namespace stampa::cli_test
