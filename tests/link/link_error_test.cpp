// The reason line stampa-cli adds after a failed link: device, step, the
// system's reason, and the remedy the operator can act on.
#include "link/link_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "common/language.h"
#include "link/port.h"
#include "link/transport.h"

namespace stampa {
namespace {

// Each row only requires its expected text to appear somewhere in the description. The first row
// spells out a whole line in this order: device, step, reason with remedy, then the system's text
// in parentheses. The two EACCES rows show that the remedy follows the device path: the USB
// printer path names group 'lp' and the serial path names 'dialout'.
TEST(LinkError, EachCommonReasonGetsItsRemedy) {
    const struct {
        LinkStep step;
        int error;
        const char* device;
        const char* expected;
    } cases[] = {
        {LinkStep::Open, ENOENT, "/dev/usb/lp7",
         "/dev/usb/lp7: opening failed — no such device: is the printer plugged in and switched "
         "on? (system: No such file or directory)"},
        {LinkStep::Open, EACCES, "/dev/usb/lp0", "join the group 'lp'"},
        {LinkStep::Open, EACCES, "/dev/ttyS0", "join the group 'dialout'"},
        {LinkStep::Lock, EWOULDBLOCK, "/dev/ttyS0", "taking the device failed"},
        {LinkStep::Lock, EWOULDBLOCK, "/dev/ttyS0", "another program holds it"},
        {LinkStep::Write, ETIMEDOUT, "/dev/usb/lp0", "the printer stopped taking data"},
        {LinkStep::Open, ETIMEDOUT, "192.0.2.1:9100", "no connection: is the printer switched on"},
        {LinkStep::Open, ECONNREFUSED, "127.0.0.1:1", "the printer refused the connection"},
        {LinkStep::Write, ECONNRESET, "127.0.0.1:9100", "the device went away"},
        {LinkStep::Test, 0, "/dev/ttyS0", "the link test failed — the printer did not answer"},
    };
    // The language is a setting read when each description is built, so English is chosen before
    // any English text is compared.
    SetLanguage(Language::English);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // On a mismatch the streamed message prints the whole description, and SCOPED_TRACE above
        // names the row that failed.
        EXPECT_NE(DescribeLinkError({c.step, c.error, c.device, {}}).find(c.expected),
                  std::string::npos)
            << DescribeLinkError({c.step, c.error, c.device, {}});
    }
    // With error 0 and a text reason, no remedy is added and the reason is quoted exactly as given
    // after "system:".
    EXPECT_EQ(DescribeLinkError({LinkStep::Write, 0, "RP-820_Test", "client-error-not-found"}),
              "RP-820_Test: sending failed (system: client-error-not-found)");
    // Stampa's own words in the language chosen, the system's after them as given.
    SetLanguage(Language::Chinese);
    // Punctuation and wording switch to the chosen language, but the system's reason stays in its
    // own English words.
    EXPECT_EQ(DescribeLinkError({LinkStep::Open, ENOENT, "/dev/usb/lp7", {}}),
              "/dev/usb/lp7：打开失败 — 没有此设备：打印机是否已连接并开机？"
              "（系统：No such file or directory）");
}

// A connection whose writes fail with a broken pipe.
class BrokenPipe final : public Transport {
  public:
    PortKindValue Kind() const override { return kNetworkLink; }
    // The failure is noted on the connection itself before zero bytes are reported, so a later
    // LastLinkError can find it through the handle.
    int Write(const unsigned char*, int) override {
        NoteError(LinkStep::Write, EPIPE, "b");
        return 0;
    }
    // Close reports 1, and Closed stays false, so the handle still names this connection until
    // PortClose releases it.
    int Close() override { return 1; }
    bool Closed() const override { return false; }
};

// An open failure is kept in the session's OpenFailure, and a write failure is kept on the
// connection behind PortHandle, so neither session's failure overwrites the other's.
TEST(LinkError, EachSessionKeepsItsOwnLinksFailure) {
    LinkError why;
    // A null target must be accepted and stores nothing. The check on working two steps later
    // shows that no failure leaked into that session.
    NoteLinkError(nullptr, LinkStep::Open, ENOENT, "nobody asked");  // not kept anywhere
    NoteLinkError(&why, LinkStep::Open, ENOENT, "a");
    LinkState failedOpen, working;
    failedOpen.OpenFailure = why;
    working.PortHandle = 4242;
    // 4242 is only a key: registering the broken connection under it makes PortWrite on that
    // handle reach BrokenPipe::Write.
    RegisterConnection(working.PortHandle, std::make_shared<BrokenPipe>());
    EXPECT_EQ(LastLinkError(working).step, LinkStep::None) << "nothing failed yet";
    const unsigned char byte = 0x0A;
    // A failed write returns 0, the same as writing nothing.
    EXPECT_EQ(PortWrite(working.PortHandle, &byte, 1), 0);
    EXPECT_EQ(LastLinkError(working).osError, EPIPE) << "the connection's own failure";
    EXPECT_EQ(LastLinkError(failedOpen).device, "a") << "the other session keeps its own";
    // A write that noted a failure adds nothing to the handle's byte count.
    EXPECT_EQ(PortBytesWritten(working.PortHandle), 0);
    // Releases the registration so handle 4242 names nothing after this test.
    PortClose(working.PortHandle);
}

}  // namespace
}  // namespace stampa
