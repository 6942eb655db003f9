// stampa-cli's automatic logos (nv top, nv bottom, nv auto) on the virtual
// printer over the network and USB.
#include "cli/cli_fixture.h"

namespace stampa::cli_test {
namespace {

// Counts overlapping matches too, because the next search starts one character after the last hit
// rather than after its end.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(CliTest, AutomaticLogosSetShownAndCancelledBeforeTheirKeyGoes) {
    // Runs the whole scenario once over TCP and once over USB, each with a fresh virtual printer
    // writing to its own journal.
    for (const bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "usb" : "tcp");
        const std::string out = dir.File(usb ? "usb-out" : "tcp-out");
        VirtualPrinterProcess printer(
            {usb ? "--usb" : "--tcp", usb ? dir.File("lp0") : "127.0.0.1:0", "--out", out});
        ASSERT_TRUE(printer.Ready()) << printer.Output();
        const std::string link = " --link " + (usb ? std::string("usb:0") : NetworkLink(printer));
        // Puts two pictures in NV so keys 01 and 02 exist; every later setting refers to them.
        ASSERT_EQ(Cli("download" + link + " --memory nv --yes a.bmp c.bmp").status, 0);
        ASSERT_EQ(Cli("nv top 1 --align center" + link).status, 0);
        // The key is given as "02" here and as "1" above; the JSON check below expects both in the
        // two-digit form "01"/"02".
        const CliRun bottom = Cli("nv bottom 02 --align right --json" + link);
        ASSERT_EQ(bottom.status, 0) << bottom.err;
        const auto set = nlohmann::json::parse(bottom.out);
        // Only the bottom setting changed in this run, so one NV write is expected, while the
        // report still carries the earlier top setting as confirmed.
        EXPECT_EQ(set["nvWrites"], 1);
        EXPECT_EQ(set["top"],
                  (nlohmann::json{
                      {"key", "01"}, {"align", "center"}, {"lines", 0}, {"confirmed", true}}));
        EXPECT_EQ(set["bottom"],
                  (nlohmann::json{{"key", "02"}, {"align", "right"}, {"confirmed", true}}));
        // The same again writes nothing; a key the printer lacks is refused.
        const CliRun again = Cli("nv top 01 --align center --json" + link);
        EXPECT_EQ(nlohmann::json::parse(again.out)["nvWrites"], 0) << again.out;
        // Key 7 was never downloaded; the refusal exits 1 and its message names the key in
        // two-digit form, 07.
        const CliRun missing = Cli("nv top 7" + link);
        EXPECT_EQ(missing.status, 1);
        EXPECT_NE(missing.err.find("NV图形 07 不在打印机中"), std::string::npos) << missing.err;
        // Two test prints: each ends with the bottom logo, the second begins with the top.
        ASSERT_EQ(Cli("print --direct" + link + " c.bmp").status, 0);
        ASSERT_EQ(Cli("print --direct" + link + " c.bmp").status, 0);
        const CliRun shown = Cli("nv auto" + link);
        // Expects one plain-text line per setting: top with its key, alignment and lines, then
        // bottom, then the power-on setting.
        EXPECT_EQ(shown.out, "top 01 center lines 0\nbottom 02 right\npower-on off\n");
        // Deleting the top logo's key cancels that setting first.
        const CliRun deleted = Cli("nv delete --logos 1 --yes" + link);
        EXPECT_NE(deleted.err.find("已先取消顶部自动logo（NV图形 01）"), std::string::npos)
            << deleted.err;
        // After the delete, the top setting reads back with a null key.
        EXPECT_NE(Cli("nv auto --json" + link).out.find(R"("top":{"key":null)"), std::string::npos);
        const std::string log = VirtualPrinterProcess::Journal(out);
        // The journal should show the top setting written to NV once, the bottom logo printed
        // before each of the two cuts, and the top logo printed once at the start of the second
        // receipt.
        EXPECT_EQ(Count(log, "AUTO TOP 01 centre n 0 (NV write"), 1u) << log;
        EXPECT_EQ(Count(log, "AUTO BOTTOM 02 right\n"), 2u) << "before each cut";
        EXPECT_EQ(Count(log, "AUTO TOP 01 centre\n"), 1u) << "at the second receipt's start";
        // The cancel must reach the printer before the NV delete that removes its key.
        EXPECT_LT(log.find("AUTO TOP CANCEL"), log.find("NV DELETE 01")) << log;
    }
}

// A parallel printer cannot tell: the setting goes with a warning and is
// recorded for the link; an NV download that drops its key cancels it first,
// there from the record and on the network printer beside it from its answer.
TEST_F(CliTest, AutomaticLogosOnAFleetWithALinkThatCannotRead) {
    // One link that cannot read answers (the simulated parallel port) and one that can (TCP), used
    // together as a fleet.
    VirtualPrinterProcess parallel({"--lpt-sim", dir.File("lpt1.sim"), "--out", dir.File("p")});
    VirtualPrinterProcess network({"--tcp", "127.0.0.1:0", "--out", dir.File("n")});
    ASSERT_TRUE(parallel.Ready() && network.Ready());
    const std::string links = " --link parallel:LPT1 --link " + NetworkLink(network);
    ASSERT_EQ(Cli("download" + links + " --memory nv --yes a.bmp c.bmp").status, 0);
    const CliRun set = Cli("nv bottom 2 --align center --json" + links);
    ASSERT_EQ(set.status, 0) << set.err;
    std::istringstream objects(set.out);
    std::string line;
    // One JSON object per link, in the order the links were given: the parallel one unconfirmed,
    // then the network one confirmed.
    for (const bool confirmed : {false, true}) {
        ASSERT_TRUE(std::getline(objects, line)) << set.out;
        EXPECT_EQ(nlohmann::json::parse(line)["bottom"],
                  (nlohmann::json{{"key", "02"}, {"align", "center"}, {"confirmed", confirmed}}));
    }
    // The parallel link's setting lives only in this record file, one tab-separated line of link,
    // position, key and alignment.
    EXPECT_NE(ReadText(dir.File("RP-820.nv.auto")).find("LPT1\tbottom\t02\tcenter\n"),
              std::string::npos);
    // Downloading only a.bmp leaves no key 02, so the bottom setting is cancelled on both links
    // and reported twice.
    const CliRun dropped = Cli("download --memory nv --yes a.bmp" + links);
    EXPECT_EQ(Count(dropped.out, "已先取消底部自动logo（NV图形 02）"), 2u) << dropped.out;
    // Nothing was ever recorded for top on the parallel link, so it reads as unknown; bottom reads
    // as none but unconfirmed.
    EXPECT_EQ(Cli("nv auto --link parallel:LPT1").out, "top unknown\nbottom none (unconfirmed)\n");
    EXPECT_NE(VirtualPrinterProcess::Journal(dir.File("n")).find("AUTO BOTTOM CANCEL"),
              std::string::npos);
}

// A printer that drops the link once it took the setting, or answers what
// cannot be understood: the change fails (exit 3) and nothing is recorded.
TEST_F(CliTest, AutomaticLogoFailsWhereThePrinterDropsTheLinkOrGarbles) {
    const std::string state = dir.File("printer.state");
    // Every printer started here shares one state file, so the NV contents and settings carry over
    // from one process to the next.
    const auto start = [&](const std::string& out, std::vector<std::string> fault) {
        std::vector<std::string> args = {"--tcp",       "127.0.0.1:0", "--out",
                                         dir.File(out), "--state",     state};
        args.insert(args.end(), fault.begin(), fault.end());
        auto printer = std::make_unique<VirtualPrinterProcess>(args);
        EXPECT_TRUE(printer->Ready()) << printer->Output();
        return printer;
    };
    {
        const auto printer = start("set", {});
        const std::string link = " --link " + NetworkLink(*printer);
        ASSERT_EQ(Cli("download" + link + " --memory nv --yes a.bmp c.bmp").status, 0);
        ASSERT_EQ(Cli("nv top 01 --align center" + link).status, 0);
    }
    // A snapshot of the record after the good setting; the failing runs below must leave it byte
    // for byte the same.
    const std::string record = ReadText(dir.File("RP-820.nv.auto"));
    {
        // This printer drops the connection right after it logs the AUTO TOP change, so the
        // setting reached it but no answer came back.
        const auto printer = start("dropping", {"--drop-after-log", "AUTO TOP"});
        const CliRun dropped =
            Cli("nv top 02 --align right --json --link " + NetworkLink(*printer));
        EXPECT_EQ(dropped.status, 3) << dropped.out;
        const auto object = nlohmann::json::parse(dropped.out);
        EXPECT_EQ(object["ok"], false);
        EXPECT_EQ(object["message"], "通讯失败，请重试!");
        EXPECT_EQ(ReadText(dir.File("RP-820.nv.auto")), record) << "nothing recorded";
    }
    const auto printer = start("garbage", {"--garbage-answers"});
    const std::string link = " --link " + NetworkLink(*printer);
    // Both reading the settings and changing them must fail with exit 3 when the answers cannot be
    // parsed.
    for (const char* command : {"nv auto", "nv top 02 --align right"}) {
        const CliRun garbled = Cli(command + link);
        EXPECT_EQ(garbled.status, 3) << command;
        EXPECT_NE(garbled.err.find("打印机应答无效"), std::string::npos) << garbled.err;
    }
    // The unparseable answer must stop the change before any AUTO TOP command is sent.
    EXPECT_EQ(VirtualPrinterProcess::Journal(dir.File("garbage")).find("AUTO TOP"),
              std::string::npos)
        << "nothing set on a printer whose answers are not understood";
    EXPECT_EQ(ReadText(dir.File("RP-820.nv.auto")), record);
}

}  // namespace
}  // namespace stampa::cli_test
