// The fixture of stampa-cli's tests: stampa-cli as a process in a folder of
// its own, against the virtual printer over a USB FIFO device.
#pragma once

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
#include "logos/nv_sent.h"
#include "logos/stored_list.h"
#include "support/bmp_files.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"
#include "support/test_helpers.h"
#include "support/vprinter_process.h"

namespace stampa::cli_test {

using test::Bmp1;
using test::Bmp24;
using test::Rgb;
using test::TempDir;
using test::VirtualPrinterProcess;
using test::WriteFileBytes;

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFileBytes(dir.File("a.bmp"), Bmp1(40, 20, [](int x, int y) { return x == y; }));
        WriteFileBytes(dir.File("b.bmp"), Bmp24(24, 16, [](int x, int y) {
                           return Rgb{static_cast<unsigned char>(x * 10),
                                      static_cast<unsigned char>(y * 15), 90};
                       }));
        WriteFileBytes(dir.File("c.bmp"), Bmp1(16, 8, [](int, int) { return true; }));
    }

    std::unique_ptr<VirtualPrinterProcess> StartPrinter(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--usb",         dir.File("lp0"), "--out",
                                         dir.File("out"), "--state",       dir.File("flash")};
        args.insert(args.end(), extra.begin(), extra.end());
        auto printer = std::make_unique<VirtualPrinterProcess>(args);
        EXPECT_TRUE(printer->Ready()) << printer->Output();
        return printer;
    }

    // `name`: the files its output goes to (NAME.out, NAME.err), for runs side by side.
    // `folder`: where it runs, under the test's folder (the test's folder itself when empty).
    CliRun Cli(const std::string& arguments, const std::string& environment = "",
               const std::string& name = "cli", const std::string& folder = "") {
        const std::string command =
            "cd '" + dir.File(folder) + "' && " + environment +
            " QZUSB_DEVICE_DIR=" + dir.Path().string() + " XDG_CONFIG_HOME=" + dir.File("config") +
            " DLPORTIO_SIM=" + dir.File("lpt1.sim") + " QZUSB_STALL_MS=500" + " " + STAMPA_CLI +
            " " + arguments + " > '" + dir.File(name + ".out") + "' 2> '" +
            dir.File(name + ".err") + "' < /dev/null";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(dir.File(name + ".out")),
                ReadText(dir.File(name + ".err"))};
    }

    TempDir dir;
};

// A network printer on a free loopback port; its link as stampa-cli takes it.
inline std::string NetworkLink(const VirtualPrinterProcess& printer) {
    const auto at = printer.Output().find("tcp: ");
    return "tcp:" + printer.Output().substr(at + 5, printer.Output().find('\n', at) - at - 5);
}

}  // namespace stampa::cli_test
