// stampa-cli's languages, help, bad arguments and convert.
#include "cli/cli_fixture.h"

namespace stampa::cli_test {
namespace {

// Exit 1 is a refused download, not a usage error; nine files against RAM's limit of 8 logos give
// the English refusal under an English LANG, and the Chinese wording is checked absent.
TEST_F(CliTest, EnglishFromTheLocaleHelpInEnglishAlwaysAndTheVersion) {
    auto printer = StartPrinter();
    const CliRun nine =
        Cli("download --link usb:0 --memory ram --yes a.bmp a.bmp a.bmp a.bmp "
            "a.bmp a.bmp a.bmp a.bmp a.bmp",
            "LANG=en_US.UTF-8");
    EXPECT_EQ(nine.status, 1);
    EXPECT_NE(nine.err.find("RAM can hold only 8 logos."), std::string::npos) << nine.err;
    EXPECT_EQ(nine.err.find("RAM中"), std::string::npos);
    // Help text comes out in English under every setting, even when STAMPA_LANG asks for Chinese
    // and when the C locale would give Chinese messages.
    for (const char* lang : {"LANG=C.UTF-8", "LANG=en_US.UTF-8", "STAMPA_LANG=zh"}) {
        const CliRun help = Cli("download --help", lang);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("Download pictures"), std::string::npos) << lang;
    }
    // Every program tells the one version; the window program before it needs a display.
    for (const std::string tool : {STAMPA_CLI, STAMPA_VPRINTER, STAMPA_GUI}) {
        // Each program's output goes to a file in the test folder, which is then searched for " V"
        // followed by the built-in version and " (".
        const std::string command =
            "env -u DISPLAY -u QT_QPA_PLATFORM " + tool + " --version > " + dir.File("version.out");
        EXPECT_EQ(std::system(command.c_str()), 0) << tool;
        EXPECT_NE(ReadText(dir.File("version.out")).find(" V" STAMPA_VERSION " ("),
                  std::string::npos);
    }
}

// Exit codes: 2 for a usage error found before any link is opened, 3 when the printer cannot be
// reached, 1 for other failures.
TEST_F(CliTest, NoPrinterAndBadArguments) {
    // No link, memory or file is wrong here, so the run reaches the device; usb:7 resolves to lp7
    // in the test folder, which does not exist.
    const CliRun absent = Cli("download --link usb:7 --memory flash --yes a.bmp");
    EXPECT_EQ(absent.status, 3);
    // No language is set for this run, so the message is the Chinese one: the catalogue's
    // headline, then the device path, then the system's reason.
    EXPECT_NE(absent.err.find("通讯失败.请检查打印机是否与通讯端口正确连接。\n" + dir.File("lp7") +
                              "：打开失败 — 没有此设备：打印机是否已连接并开机？"
                              "（系统：No such file or directory）"),
              std::string::npos)
        << absent.err;
    // usb:9 is refused as a usage error while usb:7 above was accepted and tried.
    EXPECT_EQ(Cli("download --link usb:9 --memory flash a.bmp").status, 2);
    EXPECT_EQ(Cli("download --link usb:0 --memory rom a.bmp").status, 2);
    EXPECT_EQ(Cli("print --link usb:0 --memory flash --logos 1,x").status, 2);
    EXPECT_EQ(Cli("nv delete --link usb:0 --logos 100").status, 2);
    // --all and --logos conflict; giving neither, two lines below, is refused as well.
    EXPECT_EQ(Cli("nv delete --link usb:0 --all --logos 1").status, 2);
    EXPECT_EQ(Cli("nv delete --link usb:0").status, 2);
    // Each is malformed: empty, no host, an unclosed or trailed bracket, port 0, a port above
    // 65535, a port that is not a number.
    for (const char* link : {"tcp:", "tcp::9100", "tcp:[::1", "tcp:[::1]x", "tcp:host:0",
                             "tcp:host:70000", "tcp:host:port"}) {
        EXPECT_EQ(
            Cli(std::string("download --link ") + link + " --memory flash --yes a.bmp").status, 2)
            << link;
    }
    // A file that exists but is not a BMP fails with 1, not with the usage code 2.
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
    // Two models, RP-820 and RP-900, for the --model checks that follow.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nNumber=2\n[Pos1]\nName=RP-820\n"
                                             "[Pos2]\nName=RP-900\n";
    for (const char* command : {"download --link usb:0 --memory nv --yes --model RP-999 a.bmp",
                                "print --link usb:0 --memory flash --model RP-999",
                                "nv list --link usb:0 --model RP-999", "list --model RP-999"}) {
        const CliRun model = Cli(command);
        EXPECT_EQ(model.status, 2) << command;
        // The suggestions name only this Stampa.ini's models, RP-900 first.
        EXPECT_NE(model.err.find("--model RP-999: no such printer model in Stampa.ini nor among "
                                 "the profiles; the nearest known: RP-900, RP-820"),
                  std::string::npos)
            << model.err;
    }
    // The model's name and its .nv and .nv.sent records: none of the three exists after the
    // refusals.
    for (const char* left : {"RP-999", "RP-999.nv", "RP-999.nv.sent"})
        EXPECT_FALSE(std::filesystem::exists(dir.File(left))) << left;
    // RP-900 is no profile, only a model of this Stampa.ini, yet it is accepted.
    EXPECT_EQ(Cli("list --model RP-900").status, 0) << "a model of Stampa.ini";
    // An unknown command is named with the commands; a bad value with the words taken.
    const struct {
        const char* command;
        const char* said;
    } usage[] = {
        {"donwload a.bmp",
         "'donwload' is no command; the commands are: convert, download, "
         "print, status, nv, discover, list, density, ports, profiles"},
        {"convert a.bmp --tone 1.6", "--tone takes a number from 0.6 to 1.4, like 1.1"},
        {"convert a.bmp --method floyd",
         "--method: 'floyd' is not accepted; use one of: atkinson, auto, error, fs, m3, m4, none, "
         "threshold, threshold50"},
        {"nv lst --link usb:0",
         "'lst' is no command; the commands are: delete, capacity, list, top, "
         "bottom, auto"},
        {"download --link usb:0 --memory rom a.bmp",
         "--memory: 'rom' is not accepted; use one of: flash, nv, ram"},
        {"print --link usb:0 --memory flash --scale huge",
         "--scale: 'huge' is not accepted; use one of: double, double-height, double-width, "
         "normal"},
        {"list --model ../../victim2.txt", "--model ../../victim2.txt: a model's name is no path"},
        {"download --link tcp:127.0.0.1:9 --link tcp:127.0.0.1:9 --memory flash --yes a.bmp",
         "--link tcp:127.0.0.1:9 and --link tcp:127.0.0.1:9 name the same printer"},
        {"download --link usb:0 --memory flash --yes -dash.bmp",
         "'-dash.bmp' was read as an option; a file whose name starts with '-' goes after --"},
        // The automatic logos and discover: nothing is sent for a line they refuse.
        {"nv top 100 --link usb:0", "nv top and nv bottom take an NV graphic's key"},
        {"nv bottom --link usb:0", "nv top and nv bottom take an NV graphic's key"},
        {"nv top 1 --off --link usb:0", "excludes"},
        {"nv top --off --align right --link usb:0", "excludes"},
        {"nv bottom --off --align center --link usb:0", "excludes"},
        {"nv top --off --lines 3 --link usb:0", "excludes"},
        {"nv top --off --at-power-on --link usb:0", "excludes"},
        {"nv top 1 --at-power-on --no-at-power-on --link usb:0",
         "--at-power-on and --no-at-power-on exclude each other"},
        {"nv top 1 --lines 256 --link usb:0", "--lines"},
        {"discover", "discover takes --scan A.B.C.D/N or --serial PORT"},
        {"discover --scan 10.0.0.0/16", "10.0.0.0/16：网段太大，最多扫描 /22"},
        {"discover --scan 10.0.0.300/24", "10.0.0.300/24：不是IPv4地址或网段"},
    };
    // The file exists, so the refusal below is caused by its leading '-' and not by a missing
    // file.
    std::filesystem::copy_file(dir.File("c.bmp"), dir.File("-dash.bmp"));
    // Each entry must fail with exit 2 and say its text somewhere in stderr.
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
    // Opening a FIFO for reading with no writer would block; "list" still runs on its defaults and
    // only warns.
    ASSERT_EQ(mkfifo(dir.File("Stampa.ini").c_str(), 0600), 0);
    const CliRun fifo = Cli("list");
    EXPECT_EQ(fifo.status, 0) << "the defaults hold";
    EXPECT_NE(fifo.err.find("Stampa.ini 不是普通文件"), std::string::npos) << fifo.err;
    std::filesystem::remove(dir.File("Stampa.ini"));
    // A symlink is judged by what it points to: a link to /dev/zero is refused just as /dev/zero
    // itself.
    std::filesystem::create_symlink("/dev/zero", dir.File("Stampa.ini"));
    EXPECT_NE(Cli("list").err.find("Stampa.ini 不是普通文件"), std::string::npos);
    std::filesystem::remove(dir.File("Stampa.ini"));
    // A model of Stampa.ini named like a path is left out, and said so.
    std::ofstream(dir.File("Stampa.ini")) << "[Common]\nNumber=2\n[Pos1]\nName=../../victim.txt\n"
                                             "[Pos2]\nName=RP-900\n";
    const CliRun refused = Cli("list");
    EXPECT_EQ(refused.status, 0);
    EXPECT_NE(refused.err.find("../../victim.txt"), std::string::npos) << refused.err;
    // The refused name would resolve two folders above the test folder; no victim.txt appears
    // there.
    EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path().parent_path() / "victim.txt"));
}

TEST_F(CliTest, ConvertPrintsTheConvertedPath) {
    const CliRun run = Cli("convert b.bmp --method error --contrast 20");
    EXPECT_EQ(run.status, 0) << run.err;
    // The output is the input's stem plus "Temp.bmp", in the same relative form the argument had.
    EXPECT_EQ(run.out, "bTemp.bmp\n") << "named after the input as given";
    EXPECT_TRUE(std::filesystem::exists(dir.File("bTemp.bmp")));
    // A picture already at 1 bit per pixel is not converted, and its own path is printed.
    EXPECT_EQ(Cli("convert a.bmp").out, "a.bmp\n") << "already 1-bit";
    EXPECT_EQ(Cli("convert missing.bmp").status, 1);
    // Larger than a logo can be: said as the download says it.
    WriteFileBytes(dir.File("huge.bmp"), Bmp24(9000, 2, [](int, int) { return Rgb{1, 2, 3}; }));
    const CliRun huge = Cli("convert huge.bmp");
    EXPECT_EQ(huge.status, 1);
    EXPECT_NE(huge.err.find("huge.bmp 为 9000 x 2 像素，超过位图的上限 8184 x 2304"),
              std::string::npos)
        << huge.err;
}

}  // namespace
}  // namespace stampa::cli_test
