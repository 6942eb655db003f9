// The network link on loopback: the same bytes as USB for a whole session,
// and no hanging on a printer that refuses or never accepts.
#include "link/network/network_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "link/link_error.h"
#include "link/link_open.h"
#include "link/port.h"
#include "link/usb/usb_library.h"
#include "logos/logo_store.h"
#include "support/bmp_files.h"
#include "support/job_pages.h"
#include "support/logo_files.h"
#include "support/recording_operator.h"
#include "support/temp_dir.h"
#include "support/vprinter_process.h"
#include "transfer/download_plan.h"
#include "transfer/print_job.h"
#include "transfer/session.h"
#include "workflows/download.h"
#include "workflows/print.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

using Clock = std::chrono::steady_clock;
using test::TempDir;
using test::VirtualPrinterProcess;

// A loopback listener of our own that never accepts; its queue is full.
struct DeafListener {
    // Binding to port 0 lets the system pick a free loopback port, and getsockname reads that
    // choice back. The listen backlog is 0 and accept is never called. Connecting filler then
    // occupies the pending slot, so a later connect from NetworkOpen waits until its own timeout.
    DeafListener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 0);
        socklen_t size = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
        port = ntohs(a.sin_port);
        ::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a);  // takes the one place
    }
    ~DeafListener() {
        ::close(filler);
        ::close(fd);
    }
    // Both sockets are created by the member initialisers, which run before the constructor body
    // uses them.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
};

// One Session lives for the whole test, so both Exchange calls in a test use the same picked logos
// and settings.
class NetworkLinkTest : public ::testing::Test {
  protected:
    Session session;
    void SetUp() override {
        // The virtual USB printer's device file lp0 is created in the temp dir, and this variable
        // points device lookup there.
        setenv("QZUSB_DEVICE_DIR", dir.Path().c_str(), 1);
        ASSERT_TRUE(BindRuntimeLibraries({PIXMELT_LIBRARY}));
        // Both pauses are zero, so the download and print steps run without waiting.
        session.SetPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    }
    void TearDown() override {
        // Exchange sets the handle to kNoHandle after closing it, so this close releases something
        // only if a test stopped partway.
        PortClose(session.link.PortHandle);
        UnbindRuntimeLibraries();
        unsetenv("QZUSB_DEVICE_DIR");
    }

    // Connects, downloads the picked logos to FLASH, prints them under labels,
    // and returns every byte the printer received.
    std::vector<unsigned char> Exchange(PortKindValue kind) {
        const std::string name = kind == kUsbLink ? "usb" : "tcp";
        const std::string capture = dir.File(name + ".bin");
        // Passing port 0 lets the system choose the printer's TCP port. The chosen port is then
        // read from the printer's output.
        auto printer = std::make_unique<VirtualPrinterProcess>(
            std::vector<std::string>{kind == kUsbLink ? "--usb" : "--tcp",
                                     kind == kUsbLink ? dir.File("lp0") : "127.0.0.1:0", "--out",
                                     dir.File(name), "--capture", capture});
        EXPECT_TRUE(printer->Ready()) << printer->Output();
        LinkSettings s;
        s.kind = kind;
        s.networkHost = "127.0.0.1";
        if (const auto at = printer->Output().find("tcp: 127.0.0.1:"); at != std::string::npos)
            s.networkPort = std::atoi(printer->Output().c_str() + at + 15);
        // Opening includes the link test, whose bytes are the first ones the capture records
        // (0x0A, checked in the USB test below).
        const LinkOpenOutcome outcome = OpenAndTestLink(s, session.link.PrintDocInfo);
        EXPECT_EQ(outcome.result, LinkOpenResult::Opened);
        // StartDownload and PrintLogos write through the session's handle, so the handle must be
        // stored and marked configured first.
        session.link.PortHandle = outcome.handle;
        session.link.PortConfigured = true;
        test::RecordingDownloadPage page(kFlashMemory);
        StartDownload(session, page);
        // The download runs in the background; this waits up to 30 s for it to end.
        EXPECT_TRUE(WaitForDownload(session, std::chrono::seconds(30)));
        EXPECT_TRUE(session.FlashDownloaded);
        test::FakePrintPage print;
        print.label = true;
        PrintLogos(session, print);
        // The handle is closed and cleared here, so TearDown's close finds nothing left to
        // release.
        PortClose(session.link.PortHandle);
        session.link.PortHandle = kNoHandle;
        // The print ends with FF, which ends the receipt: then the capture is whole.
        EXPECT_TRUE(VirtualPrinterProcess::WaitForFile(dir.File(name + "/receipt-0001.txt")));
        // The printer process is stopped only after the receipt file exists, and the capture is
        // read after that.
        printer.reset();
        return test::ReadFileBytes(capture);
    }

    TempDir dir;
    test::RecordingOperator op;
};

// The same two logos go over both links, and the test demands byte-for-byte equal captures.
TEST_F(NetworkLinkTest, ASessionSendsTheSameBytesAsUsb) {
    test::WriteAndPick(session.logos, dir, "a.bmp",
                       test::Bmp1(40, 20, [](int x, int y) { return x == y; }));
    test::WriteAndPick(session.logos, dir, "b.bmp",
                       test::Bmp1(100, 30, [](int x, int) { return x % 3 == 0; }));
    const auto usb = Exchange(kUsbLink);
    const auto network = Exchange(kNetworkLink);
    // The size check comes first so the three-byte slice below stays inside the vector.
    ASSERT_GT(usb.size(), 3u);
    EXPECT_EQ(std::vector<unsigned char>(usb.begin(), usb.begin() + 3),
              (std::vector<unsigned char>{0x0A, 0x1B, 0x40}))
        << "the link test, then ESC @";
    EXPECT_EQ(network, usb);
    // Each Exchange asks the download question once, so there are exactly two texts. Any failure
    // message would add a third.
    EXPECT_EQ(op.Texts(), std::vector<std::string>(2, "下载所选位图到FLASH.\n继续吗?"))
        << "the download's question, and no failure";
}

TEST_F(NetworkLinkTest, RefusedOrSilentPrintersFailWithinTheConnectTimeOut) {
    // The refused case must end before the 400 ms value. The silent case must wait at least 350 ms
    // and still give up within 3 s.
    const NetworkTimings quick{std::chrono::milliseconds(400), std::chrono::milliseconds(300)};
    int refusedPort = 0;
    {
        // Once the listener leaves scope its sockets are closed, so the port was free a moment ago
        // and a connect there is refused.
        DeafListener closedSoon;  // a port that was just free: nobody listens there now
        refusedPort = closedSoon.port;
    }
    auto start = Clock::now();
    LinkError why;
    EXPECT_EQ(NetworkOpen("127.0.0.1", refusedPort, quick, &why), kNoHandle);
    // Loopback answers a refusal at once, well under the 400 ms bound.
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(400)) << "refused at once";
    EXPECT_EQ(why.osError, ECONNREFUSED);

    DeafListener deaf;
    start = Clock::now();
    EXPECT_EQ(NetworkOpen("127.0.0.1", deaf.port, quick, &why), kNoHandle);
    // The lower bound shows the open really waited for its timeout instead of failing early; the
    // upper bound shows it did not hang.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(350));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(why.osError, ETIMEDOUT);

    // With an empty host, the call returns kNoHandle using the default timings and no error
    // target.
    EXPECT_EQ(NetworkOpen("", 9100), kNoHandle) << "no host, no lookup";
    // An IPv6 literal is bracketed so the colon before the port cannot be mistaken for part of the
    // address.
    EXPECT_EQ(NetworkPortName("::1", 9100), "[::1]:9100");
}

}  // namespace
}  // namespace stampa
