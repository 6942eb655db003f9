// stampa-cli on many printers at once, and its --json objects.
#include "cli/cli_fixture.h"

namespace stampa::cli_test {
namespace {

// --json: for every command one object a printer on stdout, and nothing
// else there; the exit status as without it.
TEST_F(CliTest, JsonOutputParsesForEveryCommand) {
    // The NV capacity of 4000 is below what big.bmp needs: at one bit per dot, 400 x 100 dots take
    // 5000 bytes, so the big.bmp case further down is refused.
    auto printer = StartPrinter({"--nv-capacity", "4000"});
    WriteFileBytes(dir.File("big.bmp"), Bmp1(400, 100, [](int x, int) { return x % 3 == 0; }));
    // Each case gives a command line, the exit status it must end with, and checks on the one JSON
    // object it prints.
    struct Case {
        const char* command;
        int status;
        std::function<void(const nlohmann::json&)> check;
    };
    // The cases share one printer and one folder and run in order, so later cases see what earlier
    // ones left. For example, nv list and list find the two graphics from the first download,
    // because the refused big.bmp download changes nothing.
    const Case cases[] = {
        {"download --link usb:0 --memory nv --yes --json a.bmp c.bmp", 0,
         [](const nlohmann::json& o) {
             EXPECT_EQ(o["link"], "usb:0");
             EXPECT_EQ(o["ok"], true);
             EXPECT_GT(o["bytes"].get<long long>(), 0);
             EXPECT_EQ(o["defined"], 2);
             EXPECT_EQ(o["unchanged"], 0);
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
             // Free must drop below the total because a.bmp and c.bmp now sit in NV.
             EXPECT_LT(o["free"].get<long long>(), 4000);
         }},
        {"nv list --link usb:0 --json", 0,
         [](const nlohmann::json& o) {
             ASSERT_EQ(o["graphics"].size(), 2u);
             // Keys are given in argument order from 01, so c.bmp, the second file, is 02.
             EXPECT_EQ(o["graphics"][1]["key"], "02");
             EXPECT_EQ(o["graphics"][1]["name"], "c.bmp");
         }},
        // Over the printer's NV capacity: refused before a byte, as for one printer.
        {"download --link usb:0 --memory nv --yes --json big.bmp", 1,
         [](const nlohmann::json& o) { EXPECT_EQ(o["ok"], false); }},
        {"list --json", 0,
         [](const nlohmann::json& o) {
             // Without a link, list reads the stored record for the model rather than asking the
             // printer. Entry 0 is a.bmp, which is 40 dots wide.
             EXPECT_EQ(o["model"], "RP-820");
             EXPECT_EQ(o["nv"].size(), 2u);
             EXPECT_EQ(o["nv"][0]["width"], 40);
         }},
        {"ports --json", 0,
         [](const nlohmann::json& o) {
             EXPECT_NE(std::find(o["usb"].begin(), o["usb"].end(), "usb:0"), o["usb"].end());
         }},
        {"status --link tcp:127.0.0.1:1 --json", 3,
         [](const nlohmann::json& o) {
             // Nothing listens on loopback port 1, so the connection is refused. That gives status
             // 3, and the reason names the address.
             EXPECT_EQ(o["ok"], false);
             EXPECT_FALSE(o["message"].get<std::string>().empty());
             EXPECT_NE(o["reason"].get<std::string>().find("127.0.0.1:1"), std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CliRun run = Cli(c.command);
        EXPECT_EQ(run.status, c.status) << run.err;
        // Exactly one newline means one object for the one printer, and nothing else on stdout.
        ASSERT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        // Parsing with exceptions off turns malformed output into a discarded value, which the
        // next line reports along with the raw text.
        const auto object = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(object.is_discarded()) << run.out;
        c.check(object);
    }
}

TEST_F(CliTest, ManyPrintersAtOnceEachReportedAndTheFileOnlyWhenAllSucceeded) {
    constexpr int kPrinters = 20;
    std::vector<std::unique_ptr<VirtualPrinterProcess>> printers;
    std::string links, all;
    for (int i = 0; i < kPrinters; ++i) {
        const std::string n = std::to_string(i);
        printers.push_back(std::make_unique<VirtualPrinterProcess>(
            std::vector<std::string>{"--tcp", "127.0.0.1:0", "--out", dir.File("out" + n),
                                     "--capture", dir.File("capture" + n)}));
        ASSERT_TRUE(printers.back()->Ready());
        // The first four links make up the small group, used for the over-limit and five-printer
        // runs. The string all holds all twenty links.
        if (i < 4)
            links += " --link " + NetworkLink(*printers.back());
        all += " --link " + NetworkLink(*printers.back());
    }
    // Over a limit: refused once, before the question and before any printer.
    const CliRun nine = Cli("download" + links +
                            " --memory ram --yes a.bmp a.bmp a.bmp a.bmp a.bmp a.bmp "
                            "a.bmp a.bmp a.bmp");
    // Nine RAM bitmaps are over the limit of 8. The refusal is printed once on stderr, and the
    // first four captures stay empty, which shows no byte was sent.
    EXPECT_EQ(nine.status, 1) << nine.out;
    EXPECT_EQ(nine.err, "RAM中只能存储8个位图!\n");
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(test::ReadFileBytes(dir.File("capture" + std::to_string(i))).empty()) << i;

    // A printer answering garbage (and knowing no FS ( E, as most but Epson's)
    // is named with the reason, one line each; "delete all" is refused too.
    VirtualPrinterProcess garbage({"--tcp", "127.0.0.1:0", "--out", dir.File("garbage"),
                                   "--garbage-answers", "--no-auto-logo"});
    ASSERT_TRUE(garbage.Ready());
    const std::string garbageLink = NetworkLink(garbage);
    // One working printer and one that answers garbage gives status 3 and two result lines.
    const CliRun nv = Cli("download --link " + NetworkLink(*printers[19]) + " --link " +
                          garbageLink + " --memory nv --yes a.bmp");
    EXPECT_EQ(nv.status, 3) << nv.err;
    EXPECT_EQ(std::count(nv.out.begin(), nv.out.end(), '\n'), 2) << nv.out;
    EXPECT_NE(nv.out.find(garbageLink + "  打印机应答无效"), std::string::npos) << nv.out;
    // substr(4) strips "tcp:" so the lookup uses host:port. The garbage printer must have no
    // recorded key 01.
    EXPECT_EQ(LoadNvSent(dir.Path().string(), "RP-820").Find(garbageLink.substr(4), "01"),
              std::nullopt);
    const CliRun deleteAll =
        Cli("download --link " + garbageLink + " --memory nv --replace-all --yes a.bmp");
    EXPECT_EQ(deleteAll.status, 3) << deleteAll.out << deleteAll.err;
    EXPECT_NE(deleteAll.err.find("打印机应答无效"), std::string::npos) << deleteAll.err;
    EXPECT_EQ(VirtualPrinterProcess::Journal(dir.File("garbage")).find("NV DELETE ALL"),
              std::string::npos)
        << "nothing sent";

    // Five printers, the last refusing: the others complete, the status says one failed.
    const CliRun five =
        Cli("download" + links + " --link tcp:127.0.0.1:1 --memory flash --yes a.bmp b.bmp c.bmp");
    // Four "  ok  " lines are counted. The refused link shows the failure with its reason, and the
    // RP-820 record is not written because one printer failed.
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
    EXPECT_FALSE(std::filesystem::exists(dir.File("RP-820"))) << "not every printer has the logos";

    // Twenty printers, served at once by the one process: all succeed, each
    // gets the bytes the others get, the stored-logo file is written once.
    std::vector<std::size_t> before;
    for (int i = 0; i < kPrinters; ++i)
        before.push_back(test::ReadFileBytes(dir.File("capture" + std::to_string(i))).size());
    const CliRun twenty = Cli("download" + all + " --memory flash --yes a.bmp b.bmp c.bmp");
    EXPECT_EQ(twenty.status, 0) << twenty.out << twenty.err;
    EXPECT_EQ(std::count(twenty.out.begin(), twenty.out.end(), '\n'), kPrinters) << twenty.out;
    EXPECT_TRUE(std::filesystem::exists(dir.File("RP-820")));
    // most is the largest growth seen in any capture.
    std::size_t most = 0;  // a printer may still be writing what it received to its capture
    for (int i = 0; i < kPrinters; ++i)
        most = std::max(
            most, test::ReadFileBytes(dir.File("capture" + std::to_string(i))).size() - before[i]);
    std::vector<unsigned char> first;
    for (int i = 0; i < kPrinters; ++i) {
        auto bytes =
            test::FileBytesOnceAtLeast(dir.File("capture" + std::to_string(i)), before[i] + most);
        // The earlier bytes are dropped from each capture. Each remainder must be non-empty and
        // equal to printer 0's.
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(before[i]));
        if (i == 0)
            first = bytes;
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, first) << "printer " << i;
    }

    // Two of them print.
    const std::string two =
        " --link " + NetworkLink(*printers[0]) + " --link " + NetworkLink(*printers[1]);
    // --logos 2 prints key 02 on the first two printers. Their receipt-0001 must contain "FS p 2
    // 0", because none of the downloads printed a receipt.
    const CliRun print = Cli("print" + two + " --memory flash --logos 2");
    EXPECT_EQ(print.status, 0) << print.out << print.err;
    for (int i = 0; i < 2; ++i) {
        const std::string receipts = dir.File("out" + std::to_string(i));
        // The downloads printed nothing: the print is the first receipt.
        ASSERT_TRUE(VirtualPrinterProcess::WaitForFile(receipts + "/receipt-0001.txt")) << i;
        EXPECT_NE(ReadText(receipts + "/receipt-0001.txt").find("FS p 2 0"), std::string::npos);
    }
}

}  // namespace
}  // namespace stampa::cli_test
