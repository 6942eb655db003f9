/*
 * Tests the port layer, where handles returned by UsbOpen or ConnectFake lead PortWrite, PortClose
 * and the typed Send to one connection. FakeUsb keeps a single shared record of opens, writes and
 * closes behind a USB library table. SetUp resets that record and installs the table, and TearDown
 * closes the handle and unbinds the library. The tests pin the rules for writing nothing, kind
 * independence, 1024-byte splitting of large USB writes, and closing on a short write.
 */
#include "link/port.h"

#include <gtest/gtest.h>

#include <numeric>

#include "link/send.h"
#include "link/usb/usb_link.h"
#include "support/fake_transport.h"

namespace stampa {
namespace {

using test::ConnectFake;

// An in-process USB library: the twelve entry points over a record of calls.
struct FakeUsb {
    struct Call {
        int length;
        // Each piece is copied here, so tests can rejoin the pieces and compare them with the sent
        // data.
        std::vector<unsigned char> staged;  // the bytes the library was handed
    };
    std::vector<Call> writes;
    std::vector<int> opened;
    int closes = 0;
    // With the default 0 no call matches, because the write count is at least 1 when compared, so
    // no write comes back short.
    int shortAtCall = 0;  // 1-based uWrite call that returns one byte less
    // Opening device 1 gives handle 101 and device 3 gives 103; any other device, such as 0, gives
    // 0.
    std::vector<int> present = {1, 3};

    // The table's lambdas capture nothing, so they reach the record through this function-local
    // static instance.
    static FakeUsb& Get() {
        static FakeUsb instance;
        return instance;
    }
    static UsbLibrary Table() {
        UsbLibrary t;
        t.OpenDeviceX = [](int device) -> QzHandle {
            auto& f = Get();
            f.opened.push_back(device);
            const bool here =
                std::find(f.present.begin(), f.present.end(), device) != f.present.end();
            return here ? 100 + device : 0;
        };
        // The comma expression counts the close, then returns 1.
        t.CloseDevice = [](QzHandle) { return ++Get().closes, 1; };
        t.uWrite = [](QzHandle, int, const void* bytes, int count) {
            auto& f = Get();
            const auto* b = static_cast<const unsigned char*>(bytes);
            f.writes.push_back({count, std::vector<unsigned char>(b, b + count)});
            // With shortAtCall = 4, the fourth recorded call returns count - 1, for example 1023
            // for a 1024-byte piece.
            return static_cast<int>(f.writes.size()) == f.shortAtCall ? count - 1 : count;
        };
        return t;
    }
};

class PortTest : public ::testing::Test {
  protected:
    LinkState linkState;
    void SetUp() override {
        // The instance is static and outlives each test, so it is replaced with a fresh record
        // here.
        FakeUsb::Get() = FakeUsb{};
        SetUsbLibrary(FakeUsb::Table());
    }
    void TearDown() override {
        PortClose(linkState.PortHandle);
        UnbindUsbLibrary();
    }
    // The i / 256 term makes bytes 256 apart differ (byte 0 is 0, byte 256 is 1), so a piece moved
    // by a multiple of 256 fails the comparison.
    static std::vector<unsigned char> Pattern(int n) {
        std::vector<unsigned char> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            v[i] = static_cast<unsigned char>(i * 7 + i / 256);
        return v;
    }
};

// Zero or negative counts, kNoHandle, and a handle with no registered connection all return 0
// without reaching the transport.
TEST_F(PortTest, NothingIsWrittenForNoHandleOrNoBytes) {
    auto fake = ConnectFake(linkState);
    const unsigned char lf = 0x0A;
    EXPECT_EQ(PortWrite(linkState.PortHandle, &lf, 0), 0);
    EXPECT_EQ(PortWrite(linkState.PortHandle, &lf, -1), 0);
    EXPECT_EQ(PortWrite(kNoHandle, &lf, 1), 0);
    EXPECT_EQ(PortWrite(999, &lf, 1), 0);  // no connection under that handle
    EXPECT_TRUE(fake->Writes().empty());
}

// The connection's kind is fixed when it is opened; later changes to PortKind neither reroute
// writes nor change how close works.
TEST_F(PortTest, AConnectionKeepsItsOwnKindWhateverPortKindSays) {
    auto fake = ConnectFake(linkState, kUsbLink);
    linkState.PortKind = kSerialLink;  // a click on another link button before OK
    const unsigned char lf = 0x0A;
    EXPECT_NE(PortWrite(linkState.PortHandle, &lf, 1), 0);
    linkState.PortKind = kDriverLink;
    EXPECT_EQ(PortClose(linkState.PortHandle), 1);
    EXPECT_EQ(fake->CloseCalls(), 1);
    // After the first close the handle names nothing, so the second close returns 1 without
    // calling the transport again.
    EXPECT_EQ(PortWrite(linkState.PortHandle, &lf, 1), 0) << "released: the handle names nothing";
    EXPECT_EQ(PortClose(linkState.PortHandle), 1);
    EXPECT_EQ(fake->CloseCalls(), 1);
}

TEST_F(PortTest, CloseOfNoHandleReleasesNothing) {
    for (PortKindValue kind : {kSerialLink, kDriverLink, kUsbLink, kNoLink})
        EXPECT_EQ(PortClose(kNoHandle, kind), 1);
    EXPECT_EQ(FakeUsb::Get().closes, 0);
}

TEST_F(PortTest, UsbWritesBelow64KiBGoInOneCall) {
    linkState.PortHandle = UsbOpen(1);
    ASSERT_NE(linkState.PortHandle, kNoHandle);
    const auto data = Pattern(65535);
    // PortWrite returns 1 for success here, not the byte count. 65535 bytes still go in a single
    // call.
    EXPECT_EQ(PortWrite(linkState.PortHandle, data.data(), 65535), 1);
    ASSERT_EQ(FakeUsb::Get().writes.size(), 1u);
    EXPECT_EQ(FakeUsb::Get().writes[0].staged, data);
}

TEST_F(PortTest, UsbWritesOf64KiBAndMoreGoIn1024BytePieces) {
    for (int length : {65536, 70000}) {
        SCOPED_TRACE(length);
        FakeUsb::Get().writes.clear();
        // Device 3 is opened again on each pass because the previous pass closed it at the end.
        linkState.PortHandle = UsbOpen(3);
        const auto data = Pattern(length);
        EXPECT_EQ(PortWrite(linkState.PortHandle, data.data(), length), 1);
        const auto& writes = FakeUsb::Get().writes;
        const std::size_t whole = static_cast<std::size_t>(length / 1024);
        // 65536 bytes make 64 whole pieces with no remainder; 70000 make 68 whole pieces plus one
        // tail.
        ASSERT_EQ(writes.size(), whole + (length % 1024 != 0 ? 1 : 0));
        std::vector<unsigned char> joined;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(writes[i].length, i < whole ? 1024 : length % 1024);
            joined.insert(joined.end(), writes[i].staged.begin(), writes[i].staged.end());
        }
        EXPECT_EQ(joined, data);
        PortClose(linkState.PortHandle);
    }
    // The tail of the 70000-byte write is 70000 - 69632 = 368 bytes.
    EXPECT_EQ(FakeUsb::Get().writes.back().length, 70000 - 68 * 1024);
}

// The 100-byte send is call 1, and the 70000-byte send's pieces are calls 2, 3 and 4. Call 4 comes
// back one byte short, so the remaining pieces are dropped and the device is closed.
TEST_F(PortTest, ShortUsbPieceClosesTheDeviceAndStopsTheWrite) {
    linkState.PortHandle = UsbOpen(1);
    FakeUsb::Get().shortAtCall = 4;
    const auto data = Pattern(70000);
    // The typed sender says what went and, when not all, why.
    const SendResult first = Send(linkState.PortHandle, Bytes(data.begin(), data.begin() + 100));
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.taken, 100);
    EXPECT_EQ(first.error.step, LinkStep::None);
    // An empty send reports failure without writing anything.
    EXPECT_FALSE(Send(linkState.PortHandle, Bytes{}).ok) << "nothing to send is no success";
    const SendResult failed = Send(linkState.PortHandle, data);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.taken, 0) << "a write the link broke off counts nothing";
    EXPECT_NE(failed.error.step, LinkStep::None);
    EXPECT_EQ(FakeUsb::Get().writes.size(), 4u)
        << "the first send and 3 pieces; later pieces are not sent";
    EXPECT_EQ(FakeUsb::Get().closes, 1);
    EXPECT_EQ(PortWrite(linkState.PortHandle, data.data(), 1), 0) << "the link counts as closed";
    EXPECT_EQ(PortClose(linkState.PortHandle), 1);
    EXPECT_EQ(FakeUsb::Get().closes, 1) << "a closed device is not closed twice";
}

TEST_F(PortTest, UsbOpenOfAnAbsentDeviceGivesNoHandle) {
    // Device 0 is absent, so nothing opens and nothing needs closing.
    EXPECT_EQ(UsbOpen(0), kNoHandle);
    EXPECT_EQ(FakeUsb::Get().closes, 0);
    // The probe returns devices 1 and 3; each was opened during probing and closed again at once.
    EXPECT_EQ(UsbProbeDevices(), (std::vector<int>{1, 3}));
    EXPECT_EQ(FakeUsb::Get().closes, 2) << "each present device is closed again at once";
    UnbindUsbLibrary();
    // Without a bound library, opening fails and the probe finds nothing.
    EXPECT_EQ(UsbOpen(1), kNoHandle);
    EXPECT_TRUE(UsbProbeDevices().empty());
}

}  // namespace
}  // namespace stampa
