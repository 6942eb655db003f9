// stampa-cli's NV graphics and its questions to the printer.
#include "cli/cli_fixture.h"

namespace stampa::cli_test {
namespace {

TEST_F(CliTest, NvGraphicsDownloadPrintAndDeleteOnEveryLink) {
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    struct LinkCase {
        const char* link;  // empty: the virtual printer's network address
        std::vector<std::string> printer;
    };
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
        const std::string link =
            " --link " + (*c.link ? std::string(c.link) : NetworkLink(printer));
        const CliRun download = Cli("download" + link + " --memory nv --yes a.bmp b.bmp c.bmp");
        ASSERT_EQ(download.status, 0) << download.err;
        EXPECT_NE(download.out.find("3 logos downloaded to NV"), std::string::npos);
        // The same again: a printer that tells its keys is not written to.
        const CliRun again =
            Cli("download" + link + " --memory nv --yes a.bmp b.bmp c.bmp", "STAMPA_LANG=en");
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_NE(again.out.find(c.printer.front() == "--lpt-sim"
                                     ? "; NV: 3 defined, 0 unchanged, 0 deleted (3 NV writes)"
                                     : "NV graphics already up to date: 3 logos unchanged, "
                                       "nothing written; NV: 0 defined, 3 unchanged, 0 deleted "
                                       "(0 NV writes)"),
                  std::string::npos)
            << again.out;
        // On USB one FIFO carries every connection: let the printer see each end.
        int connections = 2;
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
        ASSERT_EQ(Cli("nv delete" + link + " --logos 1 --yes").status, 0);
        EXPECT_NE(Cli("list").out.find("RP-820: 2 logos in NV graphics"), std::string::npos);
        settle();
        ASSERT_EQ(Cli("print" + link + " --memory nv").status, 0);
        std::string log;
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
        EXPECT_LT(label, log.find("NV PRINT 03 1x1")) << log;
        EXPECT_LT(log.find("NV PRINT 03 1x1"), deleted) << log;
        EXPECT_NE(log.find("NV PRINT 02 1x1", deleted), std::string::npos) << log;
        EXPECT_EQ(log.find("NV PRINT 01"), std::string::npos) << log;
    }
}

// Two stampa-cli in one folder: a download to printer C goes through while
// one to printer D of the same model is under way (D's printer busy until C
// is done). D's record, written last, keeps what C recorded: C's next
// download does not take its new logo for the old one. 20 times, each from
// the same record. The printers tell no serial number: the record knows them
// by their links.
TEST_F(CliTest, TwoProcessesInOneFolderKeepEachOthersRecord) {
    VirtualPrinterProcess c(
        {"--tcp", "127.0.0.1:0", "--out", dir.File("c-out"), "--serial-number", ""});
    VirtualPrinterProcess d(
        {"--tcp", "127.0.0.1:0", "--out", dir.File("d-out"), "--serial-number", ""});
    ASSERT_TRUE(c.Ready() && d.Ready());
    const std::string toC = " --link " + NetworkLink(c), toD = " --link " + NetworkLink(d);
    const std::string record = dir.File("RP-820.nv.sent");
    const auto entry = [&](const VirtualPrinterProcess& printer, const char* key) {
        std::istringstream lines(ReadText(record));
        const std::string tail = ":" + std::to_string(printer.TcpPort()) + "\t" + key + "\t";
        for (std::string line; std::getline(lines, line);)
            if (line.find(tail) != std::string::npos)
                return line;
        return std::string();
    };
    // Both printers hold c and b under 01 and 02, and the record says so for both.
    ASSERT_EQ(Cli("download" + toC + toD + " --memory nv --yes c.bmp b.bmp").status, 0);
    const std::string start = ReadText(record);
    const std::string b02 = entry(c, "02");
    ASSERT_FALSE(b02.empty() || entry(d, "01").empty()) << start;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        std::ofstream(record, std::ios::binary) << start;
        CliRun slow{};
        std::thread toD1(
            [&] { slow = Cli("download" + toD + " --memory nv --yes a.bmp b.bmp", "", "d"); });
        // D forgets its key 01 before sending: then it has read the record.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!entry(d, "01").empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        d.Pause();  // D waits for its printer's answer while C's download goes through
        const CliRun fast = Cli("download" + toC + " --memory nv --yes c.bmp a.bmp");
        const std::string a02 = entry(c, "02");
        d.Resume();
        toD1.join();
        ASSERT_EQ(fast.status, 0) << fast.err;
        ASSERT_EQ(slow.status, 0) << slow.err;
        EXPECT_NE(a02, b02);
        EXPECT_EQ(entry(c, "02"), a02) << "D's write-back lost C's key 02";
    }
    // C holds a under 02 (D's writes made C's 01 unsure): its next download of
    // c and b defines both, none taken for unchanged.
    const CliRun next = Cli("download" + toC + " --memory nv --yes c.bmp b.bmp", "STAMPA_LANG=en");
    EXPECT_NE(next.out.find("NV: 2 defined, 0 unchanged"), std::string::npos) << next.out;
}

// Two tills of one model in one folder, downloaded in turn: each printer
// tells its serial number, so neither rewrites the other's NV graphics. One
// printer over two links is one printer: a change through one link is
// defined again through the other.
TEST_F(CliTest, NvRecordsArePerPrinterNotPerModel) {
    const auto start = [&](const std::string& name, std::vector<std::string> links) {
        links.insert(links.end(), {"--out", dir.File(name), "--state", dir.File(name + ".state")});
        auto printer = std::make_unique<VirtualPrinterProcess>(links);
        EXPECT_TRUE(printer->Ready()) << printer->Output();
        return printer;
    };
    const auto defined = [&](const std::string& link, const std::string& files) {
        const CliRun run = Cli("download --link " + link + " --memory nv --yes --json " + files);
        EXPECT_EQ(run.status, 0) << run.err;
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        return object.is_discarded() ? -1 : object["defined"].get<int>();
    };
    const auto c = start("c", {"--tcp", "127.0.0.1:0"});
    const auto d = start("d", {"--tcp", "127.0.0.1:0"});
    const std::string toC = NetworkLink(*c), toD = NetworkLink(*d);
    const std::vector<std::pair<std::string, int>> rounds = {
        {toC, 2}, {toD, 2}, {toC, 0}, {toD, 0}, {toC, 0}};
    for (const auto& [link, expected] : rounds)
        EXPECT_EQ(defined(link, "a.bmp c.bmp"), expected) << link;
    // D's logos change; C's keys are still named by what C holds.
    EXPECT_EQ(defined(toD, "c.bmp a.bmp"), 2);
    const auto names = [&](const std::string& link) {
        const auto listed = nlohmann::json::parse(Cli("nv list --json --link " + link).out);
        return listed["graphics"][0]["name"].get<std::string>() + " " +
               listed["graphics"][1]["name"].get<std::string>();
    };
    EXPECT_EQ(names(toC), "a.bmp c.bmp");
    EXPECT_EQ(names(toD), "c.bmp a.bmp");

    const auto e = start("e", {"--tcp", "127.0.0.1:0", "--usb", dir.File("lp0")});
    const std::string tcp = NetworkLink(*e);
    EXPECT_EQ(defined(tcp, "a.bmp c.bmp"), 2);
    EXPECT_EQ(defined("usb:0", "a.bmp c.bmp"), 0) << "the same printer";
    EXPECT_EQ(defined(tcp, "c.bmp a.bmp"), 2) << "changed through the network";
    EXPECT_EQ(defined("usb:0", "a.bmp c.bmp"), 2) << "defined again through USB";
}

// A printer that knows no FS ( E: an NV download dropping a key asks it
// once (and waits for its silence), then not again for a day; a day later,
// or with another firmware, it is asked again.
TEST_F(CliTest, APrinterSilentOnAutomaticLogosIsAskedOnceADay) {
    VirtualPrinterProcess printer({"--tcp", "127.0.0.1:0", "--out", dir.File("out"), "--state",
                                   dir.File("state"), "--no-auto-logo"});
    ASSERT_TRUE(printer.Ready());
    const std::string link = " --link " + NetworkLink(printer);
    const auto asked = [&] {
        const std::string log = VirtualPrinterProcess::Journal(dir.File("out"));
        int n = 0;
        for (auto at = log.find("FS ( E"); at != std::string::npos; at = log.find("FS ( E", at + 1))
            ++n;
        return n;
    };
    const auto dropTwo = [&] {
        ASSERT_EQ(Cli("download" + link + " --memory nv --yes a.bmp c.bmp").status, 0);
        ASSERT_EQ(Cli("download" + link + " --memory nv --yes a.bmp").status, 0);  // drops 02
    };
    dropTwo();
    EXPECT_EQ(asked(), 1) << "the top question, unanswered";
    const std::string record = ReadText(dir.File("RP-820.nv.auto"));
    EXPECT_NE(record.find("\tsilent\t"), std::string::npos) << record;
    dropTwo();
    EXPECT_EQ(asked(), 1) << "remembered: not asked again";
    // A day later: asked again.
    std::string older = record;
    const auto at = older.find("\tsilent\t") + 8;
    older.replace(at, older.find('\t', at) - at, "1000");
    std::ofstream(dir.File("RP-820.nv.auto"), std::ios::binary) << older;
    dropTwo();
    EXPECT_EQ(asked(), 2);
}

TEST_F(CliTest, QuestionsOverEveryLinkThatCanRead) {
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    const std::vector<std::string> flags = {
        "--paper-near-end", "--cover-open", "--nv-capacity", "5000", "--profile", "TM-T88V"};
    WriteFileBytes(dir.File("wide.bmp"), Bmp1(540, 8, [](int x, int) { return x % 2 == 0; }));
    const std::vector<std::vector<std::string>> printers = {
        {"--usb", dir.File("lp0")},
        {"--serial", dir.File("config/stampa/ports/com1")},
        {"--tcp", "127.0.0.1:0"}};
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
        EXPECT_EQ(status.out,
                  "online yes\ncover open\npaper near-end\nmaker Epson\nmodel "
                  "TM-T88V\nfirmware 1.00\n");
        EXPECT_NE(status.err.find("give --profile TM-T88V (or --profile auto)"), std::string::npos)
            << status.err;
        // --profile auto takes the printer's own paper: 540 dots pass RP-820's 576, not its 512.
        EXPECT_EQ(Cli("download" + link +
                      " --memory nv --yes --strict-width --profile auto "
                      "wide.bmp")
                      .status,
                  1);
        ASSERT_EQ(Cli("download" + link + " --memory nv --yes a.bmp").status, 0);
        EXPECT_EQ(Cli("nv capacity" + link).out, "total 5000\nfree 4900\n") << "40 x 20: 100 bytes";
        EXPECT_EQ(Cli("nv list" + link).out, "01\ta.bmp\n");
    }
    VirtualPrinterProcess parallel({"--lpt-sim", dir.File("lpt1.sim"), "--out", dir.File("q-out")});
    const CliRun cannot = Cli("status --link parallel:LPT1");
    EXPECT_EQ(cannot.status, 1);
    EXPECT_NE(cannot.err.find("cannot read from the printer over this link"), std::string::npos);
}

}  // namespace
}  // namespace stampa::cli_test
