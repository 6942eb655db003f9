// stampa-cli discover: network printers found on loopback addresses only, and
// a serial printer's rate and handshake found by probing.
#include <chrono>

#include "cli/cli_fixture.h"
#include "support/free_port.h"

namespace stampa::cli_test {
namespace {

// 20 printers on 127.0.0.2 .. 127.0.0.21, one port: one scan of a /27 finds
// each with its model; the other addresses get nothing but a refused connection.
TEST_F(CliTest, DiscoverScanFindsEveryPrinterOfARange) {
    const int port = test::FreeLoopbackPort("127.0.0.2");
    std::vector<std::string> args = {"--profile", "TM-T88V", "--out", dir.File("out")};
    for (int n = 2; n <= 21; ++n)
        args.insert(args.end(),
                    {"--tcp", "127.0.0." + std::to_string(n) + ":" + std::to_string(port)});
    VirtualPrinterProcess printers(args);
    ASSERT_TRUE(printers.Ready()) << printers.Output();
    const auto start = std::chrono::steady_clock::now();
    const CliRun scan = Cli("discover --scan 127.0.0.0/27 --json --port " + std::to_string(port));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(scan.status, 0) << scan.err;
    std::istringstream lines(scan.out);
    int found = 0;
    for (std::string line; std::getline(lines, line); ++found) {
        const auto printer = nlohmann::json::parse(line);
        EXPECT_EQ(printer["link"],
                  "tcp:127.0.0." + std::to_string(found + 2) + ":" + std::to_string(port));
        EXPECT_EQ(printer["model"], "TM-T88V");
        EXPECT_EQ(printer["profile"], "TM-T88V");
        EXPECT_EQ(printer["paper"], "ok");
    }
    EXPECT_EQ(found, 20);
    std::printf("discover: 30 addresses, 20 printers, %.2f s\n", seconds);
    const CliRun large = Cli("discover --scan 127.0.0.0/21");
    EXPECT_EQ(large.status, 2);
    EXPECT_NE(large.err.find("/22"), std::string::npos) << large.err;
}

TEST_F(CliTest, DiscoverSerialFindsTheRateAndHandshake) {
    std::filesystem::create_directories(dir.File("config/stampa/ports"));
    VirtualPrinterProcess printer({"--serial", dir.File("config/stampa/ports/com1"),
                                   "--serial-rate", "38400", "--serial-flow", "dtr/dsr", "--out",
                                   dir.File("out")});
    ASSERT_TRUE(printer.Ready()) << printer.Output();
    const CliRun probe = Cli("discover --serial COM1");
    ASSERT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(probe.out, "serial:COM1:38400:None:1:DTR/DSR\n");
    // What it prints is a link: the printer answers over it.
    EXPECT_EQ(Cli("status --link " + probe.out.substr(0, probe.out.size() - 1)).status, 0);
}

}  // namespace
}  // namespace stampa::cli_test
