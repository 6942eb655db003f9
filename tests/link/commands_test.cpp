/*
 * Checks the ESC/POS senders and byte builders against exact bytes. Each sender gets a LinkState
 * handle wired to an in-process fake, and the fake records each write as one unit. A sender
 * returns 1 and writes its units, or returns 0 and writes nothing when an argument is out of range
 * or there is no link. Builders return the bytes in a std::optional, which is empty for arguments
 * the command cannot carry.
 */
#include "protocol/commands.h"
#include "link/senders.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/fake_transport.h"

namespace stampa {
namespace {

using test::ConnectFake;
using Units = std::vector<Bytes>;

// TearDown closes whatever handle a test left open, so a fake connected in one test cannot carry
// over into the next.
class CommandsTest : public ::testing::Test {
  protected:
    LinkState linkState;
    void TearDown() override { PortClose(linkState.PortHandle); }
};

// One sender call: a label for the trace, the call on a handle, its expected return, and the bytes
// of each separate write in order.
struct SenderCase {
    const char* what;
    std::function<int(PortHandleValue)> send;
    int result;
    Units writes;
};

// Every case expecting 0 also expects no writes, so range checks must happen before the first byte
// goes out; for example, FS p takes n 1..255 and m 0..3, and (mode 3, n 255) gives 1C 70 FF 03.
TEST_F(CommandsTest, SendersWriteTheirBytesOrNothing) {
    const SenderCase cases[] = {
        {"ESC @", SendInitialize, 1, {{0x1B, 0x40}}},
        {"LF", SendLineFeed, 1, {{0x0A}}},
        {"FF", SendFormFeed, 1, {{0x0C}}},
        {"CAN", SendCancel, 1, {{0x18}}},
        {"FS p 255 3",
         [](auto h) { return SendPrintFlashLogo(h, 3, 255); },
         1,
         {{0x1C, 0x70, 0xFF, 0x03}}},
        {"FS p 1 0",
         [](auto h) { return SendPrintFlashLogo(h, 0, 1); },
         1,
         {{0x1C, 0x70, 0x01, 0x00}}},
        {"FS p 0", [](auto h) { return SendPrintFlashLogo(h, 0, 0); }, 0, {}},
        {"FS p 256", [](auto h) { return SendPrintFlashLogo(h, 0, 256); }, 0, {}},
        {"FS p mode 4", [](auto h) { return SendPrintFlashLogo(h, 4, 1); }, 0, {}},
        {"FS p mode -1", [](auto h) { return SendPrintFlashLogo(h, -1, 1); }, 0, {}},
        {"RAM slot 8",
         [](auto h) { return SendPrintRamLogo(h, 2, 8); },
         1,
         {{0x1D, 0x23, 0x08}, {0x1D, 0x2F, 0x02}, {0x0A}}},
        {"RAM slot 0",
         [](auto h) { return SendPrintRamLogo(h, 0, 0); },
         1,
         {{0x1D, 0x23, 0x00}, {0x1D, 0x2F, 0x00}, {0x0A}}},
        {"RAM slot 9", [](auto h) { return SendPrintRamLogo(h, 0, 9); }, 0, {}},
        {"RAM slot -1", [](auto h) { return SendPrintRamLogo(h, 0, -1); }, 0, {}},
        {"RAM mode 4", [](auto h) { return SendPrintRamLogo(h, 4, 1); }, 0, {}},
        {"GS \\ 300",
         [](auto h) { return SendVerticalOffset(h, 300); },
         1,
         {{0x1D, 0x5C, 0x2C, 0x01}}},
        {"GS \\ 65535",
         [](auto h) { return SendVerticalOffset(h, 65535); },
         1,
         {{0x1D, 0x5C, 0xFF, 0xFF}}},
        {"GS \\ 0", [](auto h) { return SendVerticalOffset(h, 0); }, 1, {{0x1D, 0x5C, 0x00, 0x00}}},
        {"GS \\ 65536", [](auto h) { return SendVerticalOffset(h, 65536); }, 0, {}},
        {"GS \\ -1", [](auto h) { return SendVerticalOffset(h, -1); }, 0, {}},
        {"NV print 07 double width",
         [](auto h) { return SendPrintNvGraphic(h, 1, NvKeyOf(7)); },
         1,
         {{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, '0', '7', 2, 1}}},
        {"NV print 99 double height",
         [](auto h) { return SendPrintNvGraphic(h, 2, NvKeyOf(99)); },
         1,
         {{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, '9', '9', 1, 2}}},
        {"NV print 10 both",
         [](auto h) { return SendPrintNvGraphic(h, 3, NvKeyOf(10)); },
         1,
         {{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, '1', '0', 2, 2}}},
        {"NV print another tool's A1",
         [](auto h) { return SendPrintNvGraphic(h, 0, "A1"); },
         1,
         {{0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 'A', '1', 1, 1}}},
        {"NV print 100", [](auto h) { return SendPrintNvGraphic(h, 0, NvKeyOf(100)); }, 0, {}},
        {"NV print 0", [](auto h) { return SendPrintNvGraphic(h, 0, NvKeyOf(0)); }, 0, {}},
        {"NV print key of 3", [](auto h) { return SendPrintNvGraphic(h, 0, "001"); }, 0, {}},
        {"NV print key 1F",
         [](auto h) {
             // The key is split into two literals so that the hex escape stops after 1F; written
             // as one literal, "\x1F1" would be read as a single escape.
             return SendPrintNvGraphic(h, 0,
                                       "\x1F"
                                       "1");
         },
         0,
         {}},
        {"NV print mode 4", [](auto h) { return SendPrintNvGraphic(h, 4, "01"); }, 0, {}},
        {"NV delete all",
         SendDeleteAllNvGraphics,
         1,
         {{0x1D, 0x28, 0x4C, 0x05, 0x00, 0x30, 0x41, 0x43, 0x4C, 0x52}}},
        {"NV delete 05",
         [](auto h) { return SendDeleteNvGraphic(h, NvKeyOf(5)); },
         1,
         {{0x1D, 0x28, 0x4C, 0x04, 0x00, 0x30, 0x42, '0', '5'}}},
        {"NV delete 100", [](auto h) { return SendDeleteNvGraphic(h, NvKeyOf(100)); }, 0, {}},
    };
    for (const SenderCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = ConnectFake(linkState);
        EXPECT_EQ(c.send(linkState.PortHandle), c.result);
        EXPECT_EQ(fake->Writes(), c.writes);
        // With no link, nothing is written and the result is 0.
        EXPECT_EQ(c.send(kNoHandle), 0);
        // The writes are unchanged after the kNoHandle call, which shows that call reached no
        // link, this fake included.
        EXPECT_EQ(fake->Writes(), c.writes);
        // Closing here lets the next ConnectFake start a clean link on the same LinkState.
        PortClose(linkState.PortHandle);
    }
}

// The first write (GS # slot) fails without closing the link. The other two writes are still made,
// yet the call returns 0, and the failed write does not appear among the recorded units.
TEST_F(CommandsTest, RamPrintAttemptsAllThreeWritesWhenTheFirstFails) {
    auto fake = ConnectFake(linkState, kSerialLink);
    fake->FailAtCall(1, 0, /*closeOnFailure=*/false);
    EXPECT_EQ(SendPrintRamLogo(linkState.PortHandle, 1, 3), 0);
    EXPECT_EQ(fake->Writes(), (Units{{0x1D, 0x2F, 0x01}, {0x0A}}));
}

TEST_F(CommandsTest, FailedWriteGivesZero) {
    // FailAtCall's defaults close the link on the failed write, so the following SendLineFeed
    // finds no link.
    auto fake = ConnectFake(linkState);
    fake->FailAtCall(1);
    EXPECT_EQ(SendInitialize(linkState.PortHandle), 0);
    EXPECT_EQ(SendLineFeed(linkState.PortHandle), 0);  // the link closed with the failed write
}

TEST(CommandBuilders, FlashDefinitionAndStatusRequest) {
    EXPECT_EQ(*DefineFlashLogosCommand(3), (Bytes{0x1C, 0x71, 0x03}));
    EXPECT_EQ(*DefineFlashLogosCommand(255), (Bytes{0x1C, 0x71, 0xFF}));
    // The number of flash logos must fit 1..255.
    EXPECT_FALSE(DefineFlashLogosCommand(0));
    EXPECT_FALSE(DefineFlashLogosCommand(256));
    // Each logo's xL xH yL yH (width in bytes, height in 8-dot bands), and GS * x y.
    EXPECT_EQ(*FlashLogoHeader(300, 288), (Bytes{0x2C, 0x01, 0x20, 0x01}));
    // Widths of 1024 bytes or more and 289 bands or more are refused.
    EXPECT_FALSE(FlashLogoHeader(1024, 1));
    EXPECT_FALSE(FlashLogoHeader(1, 289));
    // GS * takes x and y as single bytes, so 256 cannot be carried.
    EXPECT_EQ(*DefineRamLogoCommand(72, 25), (Bytes{0x1D, 0x2A, 72, 25}));
    EXPECT_FALSE(DefineRamLogoCommand(256, 1));
    EXPECT_EQ(StatusRequestCommand(), (Bytes{0x1D, 0x72, 0x01}));
}

// FS ( E as the makers' references give it (bytes in hex there).
TEST(CommandBuilders, AutomaticLogosAsTheReferencesGiveThem) {
    using P = AutoLogoPlace;
    // Each case pairs what a builder produced with the expected bytes; std::nullopt expected means
    // the builder must refuse.
    const struct {
        const char* what;
        std::optional<Bytes> built;
        std::optional<Bytes> expected;
    } cases[] = {
        {"60 top", CancelAutoLogoCommand(P::Top),
         Bytes{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x30, 0x43, 0x4C, 0x52}},
        {"60 bottom", CancelAutoLogoCommand(P::Bottom),
         Bytes{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3C, 0x02, 0x31, 0x43, 0x4C, 0x52}},
        {"61 extended", AutoLogoQueryCommand(0x32),
         Bytes{0x1C, 0x28, 0x45, 0x03, 0x00, 0x3D, 0x02, 0x32}},
        {"61 c 33h", AutoLogoQueryCommand(0x33), std::nullopt},
        {"62 01 centre n 3", SetTopLogoCommand("01", LogoAlign::Center, 3),
         Bytes{0x1C, 0x28, 0x45, 0x06, 0x00, 0x3E, 0x02, 0x30, 0x31, 0x31, 0x03}},
        {"62 n 256", SetTopLogoCommand("01", LogoAlign::Left, 256), std::nullopt},
        {"62 key 1Fh", SetTopLogoCommand(std::string{0x1F, 0x31}, LogoAlign::Left, 0),
         std::nullopt},
        {"63 A2 right", SetBottomLogoCommand("A2", LogoAlign::Right),
         Bytes{0x1C, 0x28, 0x45, 0x05, 0x00, 0x3F, 0x02, 0x41, 0x32, 0x32}},
        {"63 key of one byte", SetBottomLogoCommand("7", LogoAlign::Left), std::nullopt},
        {"64 power-on on, cover off", AutoLogoTriggersCommand({{0x40, true}, {0x41, false}}),
         Bytes{0x1C, 0x28, 0x45, 0x06, 0x00, 0x40, 0x02, 0x40, 0x31, 0x41, 0x30}},
        {"64 none", AutoLogoTriggersCommand({}), std::nullopt},
        {"64 event 44h", AutoLogoTriggersCommand({{0x44, true}}), std::nullopt},
        {"65 bottom disable", EnableAutoLogoCommand(P::Bottom, false),
         Bytes{0x1C, 0x28, 0x45, 0x04, 0x00, 0x41, 0x02, 0x31, 0x31}},
    };
    // Optional equality checks presence first, so a refused build against real bytes, or the
    // reverse, fails as well as a byte mismatch does.
    for (const auto& c : cases)
        EXPECT_EQ(c.built, c.expected) << c.what;
}

// A definition of 0x30 0x43 carries p = k + 11 bytes of parameters, where k is the image bytes at
// whole bytes a row. p goes in two bytes after GS ( L while it is at most 65535, and in four bytes
// after GS 8 L past that.
TEST(CommandBuilders, NvDefinitionHeadShortAndLongForm) {
    // 576 x 200: k = 72 x 200 = 14400, p = 14411 = 0x384B.
    EXPECT_EQ(*DefineNvGraphicHead(1, 576, 200),
              (Bytes{0x1D, 0x28, 0x4C, 0x4B, 0x38, 0x30, 0x43, 0x30, '0', '1', 0x01, 0x40, 0x02,
                     0xC8, 0x00, 0x31}));
    // 13 x 3: a partial last byte a row, k = 2 x 3.
    EXPECT_EQ((*DefineNvGraphicHead(42, 13, 3))[3], 17);
    // Either side of 65535: 240 x 2184 (p = 65531) is short, 256 x 2048 (p = 65547) long.
    EXPECT_EQ(*DefineNvGraphicHead(2, 240, 2184),
              (Bytes{0x1D, 0x28, 0x4C, 0xFB, 0xFF, 0x30, 0x43, 0x30, '0', '2', 0x01, 0xF0, 0x00,
                     0x88, 0x08, 0x31}));
    // 256 x 2048 gives k = 65536 and p = 65547, one past the short form, so byte 1 is '8' (GS 8
    // L).
    EXPECT_EQ((*DefineNvGraphicHead(2, 256, 2048))[1], 0x38);
    // 600 x 900: k = 75 x 900 = 67500, p = 67511 = 0x000107B7 in four bytes.
    EXPECT_EQ(*DefineNvGraphicHead(3, 600, 900),
              (Bytes{0x1D, 0x38, 0x4C, 0xB7, 0x07, 0x01, 0x00, 0x30, 0x43, 0x30, '0', '3', 0x01,
                     0x58, 0x02, 0x84, 0x03, 0x31}));
    // 8192 x 2304 is the largest accepted; one more dot either way, a zero width, or a key outside
    // 1..99 is refused.
    EXPECT_TRUE(DefineNvGraphicHead(99, 8192, 2304));
    EXPECT_FALSE(DefineNvGraphicHead(1, 8193, 1));
    EXPECT_FALSE(DefineNvGraphicHead(1, 1, 2305));
    EXPECT_FALSE(DefineNvGraphicHead(1, 0, 1));
    EXPECT_FALSE(DefineNvGraphicHead(0, 8, 8));
    EXPECT_FALSE(DefineNvGraphicHead(100, 8, 8));
}

}  // namespace
}  // namespace stampa
