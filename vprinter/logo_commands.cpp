// The maker's logo commands: FLASH logos defined all at once (FS q) and
// printed by number (FS p), RAM logos defined and printed by slot (GS * and
// GS # / GS /), and how a logo lands on the receipt at its scale and alignment.
#include <string>

#include "vprinter/printer.h"

namespace vprinter {
namespace {

std::string Num(int v) {
    return std::to_string(v);
}

}  // namespace

std::optional<std::pair<int, int>> ScaleOfMode(int m) {
    if (m >= 48 && m <= 51) {
        m -= 48;
    }
    if (m < 0 || m > 3) {
        return std::nullopt;
    }
    return std::pair{(m & 1) ? 2 : 1, (m & 2) ? 2 : 1};
}

// FS q n (Star Line Mode: ESC FS q n, `head` 3), then n times: xL xH yL yH
// and x * y * 8 bytes. All FLASH logos are replaced at once when the whole
// command has arrived. A header outside x 1..1023, y 1..288 disables the
// command: only FS q n is taken, and the bytes after it are read as ordinary data.
std::size_t Session::DefineFlash(std::size_t head) {
    if (!Have(head + 1)) {
        return 0;
    }
    const std::string name = head == 3 ? "ESC FS q " : "FS q ";
    const int count = At(head);
    std::size_t at = head + 1;
    std::vector<RasterLogo> logos;
    for (int i = 0; i < count; ++i) {
        if (!Have(at + 4)) {
            return 0;
        }
        RasterLogo logo;
        logo.xBytes = At(at) | (At(at + 1) << 8);
        logo.yBands = At(at + 2) | (At(at + 3) << 8);
        if (logo.xBytes < 1 || logo.xBytes > 1023 || logo.yBands < 1 || logo.yBands > 288) {
            Log(name + Num(count) + ": logo " + Num(i + 1) + " header x=" + Num(logo.xBytes) +
                " y=" + Num(logo.yBands) + " out of range, command disabled");
            return head + 1;
        }
        const std::size_t size = static_cast<std::size_t>(logo.xBytes) * logo.yBands * 8;
        if (!Have(at + 4 + size)) {
            return 0;
        }
        logo.data.assign(pending_.begin() + static_cast<long>(at_ + at + 4),
                         pending_.begin() + static_cast<long>(at_ + at + 4 + size));
        at += 4 + size;
        logos.push_back(std::move(logo));
    }
    std::string text = name + Num(count);
    for (std::size_t i = 0; i < logos.size(); ++i) {
        text += (i == 0 ? ": " : ", ") + Num(static_cast<int>(i + 1)) + " = " +
                Num(logos[i].WidthDots()) + "x" + Num(logos[i].HeightDots());
    }
    Log(text);
    state_.ReplaceFlash(std::move(logos));
    return at;
}

std::size_t Session::DefineRam() {
    if (!Have(4)) {
        return 0;
    }
    RasterLogo logo;
    logo.xBytes = At(2);
    logo.yBands = At(3);
    const std::size_t size = static_cast<std::size_t>(logo.xBytes) * logo.yBands * 8;
    if (size == 0) {
        Log("GS * " + Num(logo.xBytes) + " " + Num(logo.yBands) + " (empty logo, ignored)");
        return 4;
    }
    if (!Have(4 + size)) {
        return 0;
    }
    logo.data.assign(pending_.begin() + static_cast<long>(at_ + 4),
                     pending_.begin() + static_cast<long>(at_ + 4 + size));
    Log("GS * " + Num(logo.xBytes) + " " + Num(logo.yBands) + " (" + Num(static_cast<int>(size)) +
        " bytes) -> slot " + Num(ramSlot_));
    state_.DefineRam(ramSlot_, std::move(logo));
    return 4 + size;
}

std::size_t Session::PrintFlash(std::size_t head) {
    if (!Have(head + 2)) {
        return 0;
    }
    const int number = At(head);
    const int mode = At(head + 1);
    const std::string text = (head == 3 ? "ESC FS p " : "FS p ") + Num(number) + " " + Num(mode);
    if (number < 1 || number > static_cast<int>(state_.Flash().size())) {
        Log(text + " (no FLASH logo " + Num(number) + ", nothing printed)");
        return head + 2;
    }
    Log(text);
    PrintLogo(state_.Flash()[static_cast<std::size_t>(number - 1)], mode);
    return head + 2;
}

std::size_t Session::PrintRam() {
    if (!Have(3)) {
        return 0;
    }
    const int mode = At(2);
    const std::string text = "GS / " + Num(mode) + " (slot " + Num(ramSlot_) + ")";
    const auto& logo = state_.Ram(ramSlot_);
    if (!logo) {
        Log(text + " (RAM slot " + Num(ramSlot_) + " undefined, nothing printed)");
        return 3;
    }
    Log(text);
    PrintLogo(*logo, mode);
    return 3;
}

void Session::PrintLogo(const RasterLogo& logo, int mode) {
    const auto scale = ScaleOfMode(mode);
    if (!scale) {
        Log("  (mode " + Num(mode) + " not valid, nothing printed)");
        return;
    }
    PrintScaled(logo, scale->first, scale->second);
}

void Session::PrintScaled(const RasterLogo& logo, int scaleX, int scaleY) {
    const int width = logo.WidthDots() * scaleX;
    if (width > state_.Options().paperWidth) {
        Log("  (logo " + Num(width) + " dots wide, clipped to the paper's " +
            Num(state_.Options().paperWidth) + ")");
    }
    BeginContent();
    ReceiptItem item;
    item.kind = ReceiptItem::Kind::Logo;
    item.logo = logo;
    item.scaleX = scaleX;
    item.scaleY = scaleY;
    item.align = align_;
    receipt_.items.push_back(std::move(item));
}

}  // namespace vprinter
