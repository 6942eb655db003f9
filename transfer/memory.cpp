/*
 * Fills one constant descriptor per logo memory and maps a memory or a page button to it, so
 * callers read limits, byte counts and link functions from the descriptor instead of branching on
 * the memory. The small functions above the descriptors are plugged into their fields. The byte
 * estimates feed capacity and size figures, and the fits checks guard each define command's size
 * limits. The send and print functions carry the exchange on the link. Unknown buttons and memory
 * values fall back to RAM.
 */
#include "transfer/memory.h"

#include "common/messages.h"
#include "link/send.h"
#include "link/senders.h"
#include "logos/column_image.h"
#include "protocol/commands.h"
#include "transfer/download_plan.h"
#include "transfer/session.h"

namespace stampa {
namespace {

// FLASH: FS q's 4-byte header and the columns; RAM: GS # n, GS * x y and the columns.
long long FlashLogoBytes(const LogoEntry& e) {
    // Column data is 8 bytes per stride unit per band, as StrideOf and BandsOf give them, plus the
    // 4 header bytes. The 8LL keeps the product in 64 bits.
    return 4 + 8LL * StrideOf(e.width) * BandsOf(e.height);
}
long long RamLogoBytes(const LogoEntry& e) {
    // The same column data as FLASH, plus the 7 bytes of GS # n and GS * x y.
    return 7 + 8LL * StrideOf(e.width) * BandsOf(e.height);
}
long long NvLogoBytes(const LogoEntry& e) {
    // The head's size comes from the real define command for this size, with 16 assumed where none
    // can be built. Rows hold one bit per dot, rounded up to whole bytes: width 20 and height 10
    // give (20 + 7) / 8 = 3 bytes a row, 30 bytes in all.
    const auto head = DefineNvGraphicHead(1, static_cast<int>(e.width), static_cast<int>(e.height));
    return static_cast<long long>(head ? head->size() : 16) +
           (static_cast<long long>(e.width) + 7) / 8 * e.height;
}

bool FitsFlash(std::int64_t width, std::int64_t height) {
    return FitsFlashCommand(StrideOf(width), BandsOf(height));
}
bool FitsRam(std::int64_t width, std::int64_t height) {
    return FitsRamCommand(StrideOf(width), BandsOf(height));
}
bool FitsNv(std::int64_t width, std::int64_t height) {
    // NV limits are checked on the dots themselves, both bounds inclusive, with no command
    // arithmetic.
    return width >= 1 && width <= kMaxNvWidth && height >= 1 && height <= kMaxNvHeight;
}

bool SendFlash(PortHandleValue handle, const std::string& path, int) {
    return SendFlashLogo(handle, path);
}
// An NV graphic goes by the download's plan, never one by one.
bool SendNothing(PortHandleValue, const std::string&, int) {
    // Returning false means a per-logo send into NV reports a failure rather than a success.
    return false;
}

int PrintFlash(PortHandleValue handle, const FamilyCommands& family, int mode, int number,
               const std::string&) {
    const auto command = family.printStoredLogo(mode, number);
    // Gives 1 only when the family has a stored-logo print command and it was sent. A family
    // without one gives 0 without touching the link.
    return command && Send(handle, *command) ? 1 : 0;
}
// RAM logos and NV graphics are ESC/POS's alone (`offered` keeps other families off them).
int PrintRam(PortHandleValue handle, const FamilyCommands&, int mode, int number,
             const std::string&) {
    return SendPrintRamLogo(handle, mode, number);
}
int PrintNv(PortHandleValue handle, const FamilyCommands&, int mode, int, const std::string& key) {
    return SendPrintNvGraphic(handle, mode, key);
}

std::optional<Bytes> RegisterStoredLogos(const FamilyCommands& family, int count) {
    return family.registerLogos(count);
}

// Every family offers FLASH. RAM and NV depend on the family's flags.
bool Always(const FamilyCommands&) {
    return true;
}
bool WithRam(const FamilyCommands& family) {
    return family.ramLogos;
}
bool WithNv(const FamilyCommands& family) {
    return family.nvGraphics;
}

// Capacities in bytes, decimal, as the printer counts.
const MemoryDescriptor kRam{
    .memory = Memory::Ram,
    .texts = {"RAM", msg::kAskDownloadRam, msg::kDownloadToRamFirst, msg::kRamSizeFormat,
              msg::kRamCountFormat, msg::kRamHoldsEight, msg::kPrintListTitleRam},
    .firstNumber = 0,
    .mostLogos = 8,
    .capacity = 12000,
    .bytesPerLogo = 7,
    .bytesPerDownload = 500,
    .addressedByKey = false,
    .endsPrintNotice = false,
    .cancelCounts = false,
    .offered = WithRam,
    .opening = nullptr,
    .openingBytes = 0,
    .fitsCommand = FitsRam,
    .downloadBytes = RamLogoBytes,
    .sendLogo = SendRamLogo,
    .sendPrint = PrintRam,
    .held = &LogoStore::RamLogos,
    .downloaded = &Session::RamDownloaded,
    .storedFile = nullptr,
};

// FLASH logos are numbered from 1, and one 3-byte register command opens the whole download. Two
// logos of 1000 data bytes in all use 1000 + 2 * 4 + 503 = 1511 of the 127000 by CapacityUse.
const MemoryDescriptor kFlash{
    .memory = Memory::Flash,
    .texts = {"FLASH", msg::kAskDownloadFlash, msg::kDownloadToFlashFirst, msg::kFlashSizeFormat,
              msg::kFlashCountFormat, msg::kFlashHolds255, msg::kPrintListTitleFlash},
    .firstNumber = 1,
    .mostLogos = 255,
    .capacity = 127000,
    .bytesPerLogo = 4,
    .bytesPerDownload = 503,
    .addressedByKey = false,
    .endsPrintNotice = true,
    .cancelCounts = true,
    .offered = Always,
    .opening = RegisterStoredLogos,  // FS q n (ESC FS q n) defines every logo of the download
    .openingBytes = 3,
    .fitsCommand = FitsFlash,
    .downloadBytes = FlashLogoBytes,
    .sendLogo = SendFlash,
    .sendPrint = PrintFlash,
    .held = &LogoStore::FlashLogos,
    .downloaded = &Session::FlashDownloaded,
    .storedFile = &LogoStore::StoredFlashLogos,
};

// NV has no fixed capacity or framing here: capacity is -1, with zero bytes per logo and per
// download. Its logos go by key through the download plan, which is why sendLogo is SendNothing.
const MemoryDescriptor kNv{
    .memory = Memory::Nv,
    .texts = {"NV", msg::kAskDownloadNv, msg::kDownloadToNvFirst, msg::kNvSizeFormat,
              msg::kNvCountFormat, msg::kNvHolds99, msg::kPrintListTitleNv},
    .firstNumber = 1,
    .mostLogos = kMaxNvNumber,
    .capacity = -1,  // the printer tells
    .bytesPerLogo = 0,
    .bytesPerDownload = 0,
    .addressedByKey = true,
    .endsPrintNotice = true,
    .cancelCounts = true,
    .offered = WithNv,
    .opening = nullptr,
    .openingBytes = 0,
    .fitsCommand = FitsNv,
    .downloadBytes = NvLogoBytes,
    .sendLogo = SendNothing,
    .sendPrint = PrintNv,
    .held = &LogoStore::NvLogos,
    .downloaded = &Session::NvDownloaded,
    .storedFile = nullptr,
};

}  // namespace

Memory MemoryOfButton(int button) {
    // Button 1 is FLASH and 2 is NV. 0 and any other value, such as -1 or 3, give RAM.
    switch (button) {
        case 1:
            return Memory::Flash;
        case 2:
            return Memory::Nv;
        default:
            return Memory::Ram;
    }
}

const MemoryDescriptor& Describe(Memory memory) {
    // Returns a reference to a descriptor that lives for the whole program. A value outside the
    // three gives RAM's descriptor.
    switch (memory) {
        case Memory::Flash:
            return kFlash;
        case Memory::Nv:
            return kNv;
        default:
            return kRam;
    }
}

}  // namespace stampa
