// The virtual printer as a Star printer in Star Line Mode, fed streams written
// out by hand from Star's "STAR Line Mode Command Specifications" (the page of
// each command in its comment), not from Stampa's own builders.
#include "vprinter/printer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vprinter {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct StarHarness {
    StarHarness() : state(Star()) {}
    static PrinterOptions Star() {
        PrinterOptions o;
        o.starLine = true;
        return o;
    }
    PrinterState state;
    std::vector<Receipt> receipts;
    std::vector<std::string> log;
    Session session{state, [](const Bytes&) {}, [this](Receipt&& r) { receipts.push_back(r); },
                    [this](const std::string& line) { log.push_back(line); }};
    void Send(const Bytes& bytes) { session.Feed(bytes.data(), bytes.size()); }
    bool Logged(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// 'F', 8 dots wide and 16 tall, as 3-116 lays a registered logo out: x = 1
// byte (8 dots) across, y = 2 bytes (16 dots) down, then column by column the
// y bytes from the top, the top dot in the MSB.
const Bytes kFColumns = {
    0xFF, 0xFF,  // column 0: the stem
    0xFF, 0xFF,  // column 1
    0x80, 0x80,  // columns 2..3: the top bar and the middle bar (dot 8)
    0x80, 0x80,  //
    0x80, 0x00,  // columns 4..7: the top bar alone
    0x80, 0x00,  //
    0x80, 0x00,  //
    0x80, 0x00,  //
};

TEST(StarLinePrinter, RegistersPrintsCutsAndDrawsTheLogoUpright) {
    StarHarness h;
    h.Send(Cat({{0x1B, 0x1C, 0x71, 1},  // 3-115 ESC FS q 1
                {1, 0, 2, 0},           // x 1, y 2
                kFColumns,
                {0x1B, 0x3F, 0x0A, 0x00},  // 3-87 ESC ? LF NUL: reset after registering
                {0x1B, 0x1D, 0x61, 1},     // 3-42 ESC GS a 1: centred
                {0x1B, 0x1C, 0x70, 1, 0},  // 3-117 ESC FS p 1 0
                {0x0A},
                {0x1B, 0x64, 3}}));  // 3-60 ESC d 3: feed and cut
    ASSERT_EQ(h.state.Flash().size(), 1u);
    ASSERT_EQ(h.receipts.size(), 1u);
    const auto logo =
        std::find_if(h.receipts[0].items.begin(), h.receipts[0].items.end(),
                     [](const ReceiptItem& i) { return i.kind == ReceiptItem::Kind::Logo; });
    ASSERT_NE(logo, h.receipts[0].items.end());
    EXPECT_EQ(logo->align, 1);
    const RasterLogo& f = logo->logo;
    ASSERT_EQ(f.WidthDots(), 8);
    ASSERT_EQ(f.HeightDots(), 16);
    EXPECT_TRUE(f.Dot(0, 15)) << "the stem reaches the bottom";
    EXPECT_TRUE(f.Dot(7, 0)) << "the top bar reaches the right";
    EXPECT_TRUE(f.Dot(3, 8) && !f.Dot(4, 8)) << "the middle bar is short";
    EXPECT_FALSE(f.Dot(7, 15)) << "not upside down, not mirrored";
    EXPECT_TRUE(h.Logged("ESC ? LF NUL (reset)"));
}

TEST(StarLinePrinter, RasterModePrintsRowsAndEscPosCommandsMeanNothing) {
    StarHarness h;
    h.Send(Cat({{0x1B, 0x2A, 0x72, 0x41},             // 3-91 ESC * r A
                {0x1B, 0x2A, 0x72, 0x45, '1', 0x00},  // 3-94 EOT mode 1: no cut
                {0x62, 2, 0, 0xFF, 0xC0},             // 3-74 b n1 n2: a 10-dot row
                {0x62, 1, 0, 0xC0},                   // a shorter row, padded
                {0x1B, 0x2A, 0x72, 0x42}}));          // 3-92 ESC * r B
    EXPECT_TRUE(h.receipts.empty()) << "EOT mode 1 does not cut";
    // n may have up to 255 digits: one past any int is ignored, not a crash.
    h.Send(Cat({{0x1B, 0x2A, 0x72, 0x41, 0x1B, 0x2A, 0x72, 0x45},
                Bytes(20, '9'),
                {0x00, 0x1B, 0x2A, 0x72, 0x42}}));
    EXPECT_TRUE(h.Logged("(not a number, ignored)"));
    h.Send({0x1D, 0x56, 66, 0});  // ESC/POS GS V: not a Star Line Mode command
    EXPECT_TRUE(h.Logged("0x1D (an ESC/POS command"));
    h.Send({0x1B, 0x64, 2});
    ASSERT_EQ(h.receipts.size(), 1u);
    const auto& items = h.receipts[0].items;
    const auto picture = std::find_if(items.begin(), items.end(), [](const ReceiptItem& i) {
        return i.kind == ReceiptItem::Kind::Logo;
    });
    ASSERT_NE(picture, items.end());
    EXPECT_EQ(picture->logo.HeightDots(), 2);
    EXPECT_TRUE(picture->logo.Dot(9, 0) && !picture->logo.Dot(10, 0));
    EXPECT_TRUE(picture->logo.Dot(1, 1) && !picture->logo.Dot(2, 1));
}

}  // namespace
}  // namespace vprinter
