// stampa-cli with a Star printer in Star Line Mode (--family star-line), the
// virtual printer being one: registered logos, each size, the test print.
#include "cli/cli_fixture.h"

namespace stampa::cli_test {
namespace {

// Runs the whole sequence twice, once over the USB FIFO and once over a loopback TCP printer; both
// printers and every CLI call use the star-line family, so the journal decodes the bytes with the
// same command set the CLI writes.
TEST_F(CliTest, StarLineModeRegistersPrintsEachSizeAndTestPrintsOverUsbAndTheNetwork) {
    auto usb = StartPrinter({"--family", "star-line"});
    // Port 0 lets the system choose a free port, which NetworkLink later reads from this printer's
    // output; its receipts go under "net" so the two journals stay apart.
    VirtualPrinterProcess network(
        {"--tcp", "127.0.0.1:0", "--out", dir.File("net"), "--family", "star-line"});
    ASSERT_TRUE(network.Ready()) << network.Output();
    // The leading space lets it be appended to any command; the model names the list file that the
    // list command reads after the loop.
    const std::string star = " --family star-line --model RP-820";
    for (const std::string& link : {std::string("usb:0"), NetworkLink(network)}) {
        SCOPED_TRACE(link);
        // The journal directory of whichever printer this pass drives.
        const std::string out = link == "usb:0" ? dir.File("out") : dir.File("net");
        const CliRun download =
            Cli("download --link " + link + " --memory flash --yes" + star + " a.bmp b.bmp c.bmp");
        ASSERT_EQ(download.status, 0) << download.err;
        // One print of logo 2 per scale; the journal check below wants the decoded lines ending 0
        // to 3, one for each of the four scales.
        for (const char* scale : {"normal", "double-width", "double-height", "double"}) {
            const CliRun print =
                Cli("print --link " + link + " --memory flash --logos 2 --scale " + scale + star);
            ASSERT_EQ(print.status, 0) << print.err;
        }
        // A direct print stores nothing; its raster section begins with ESC * r A and ends with
        // ESC * r B, which the wait below keys on.
        const CliRun direct = Cli("print --direct --link " + link + star + " a.bmp");
        ASSERT_EQ(direct.status, 0) << direct.err;
        std::string log;
        // The printer process writes its journal on its own time, so the whole journal is re-read
        // every 10 ms, for at most 500 tries (5 s), until the raster end shows up.
        for (int i = 0; i < 500 && log.find("ESC * r B") == std::string::npos; ++i) {
            usleep(10000);
            log = VirtualPrinterProcess::Journal(out);
        }
        EXPECT_NE(log.find("ESC FS q 3: 1 = "), std::string::npos) << log;
        EXPECT_NE(log.find("ESC ? LF NUL (reset)"), std::string::npos);
        for (const char* printed : {"ESC FS p 2 0", "ESC FS p 2 1", "ESC FS p 2 2", "ESC FS p 2 3"})
            EXPECT_NE(log.find(printed), std::string::npos) << printed;
        EXPECT_NE(log.find("ESC * r A (raster mode)"), std::string::npos);
        EXPECT_NE(log.find("ESC d 3 (cut)"), std::string::npos);
        // The test asserts that this text never appears, meaning every byte sent was read as a
        // star-line command.
        EXPECT_EQ(log.find("ESC/POS command"), std::string::npos) << "nothing it cannot read";
    }
    const CliRun list = Cli("list --model RP-820");
    EXPECT_NE(list.out.find("c.bmp"), std::string::npos) << list.out;
    // The download sends nothing and exits with status 1, since the star-line family has no RAM
    // logos; stderr names the family.
    const CliRun ram = Cli("download --link usb:0 --memory ram --yes" + star + " a.bmp");
    EXPECT_EQ(ram.status, 1) << "Star Line Mode has no RAM logos";
    EXPECT_NE(ram.err.find("star-line"), std::string::npos) << ram.err;
}

}  // namespace
}  // namespace stampa::cli_test
