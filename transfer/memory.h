// The printer's three logo memories, and everything that differs between
// them in one descriptor each: the limits, the commands a download and a print
// send, the list that records what the memory holds, and the texts the
// operator reads about it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "link/link_state.h"
#include "logos/logo_list.h"
#include "logos/logo_store.h"
#include "protocol/commands.h"
#include "protocol/printer_family.h"

namespace stampa {

class Session;

// The values are the download and print pages' memory buttons, in order.
enum class Memory : int { Ram = 0, Flash = 1, Nv = 2 };
inline constexpr Memory kRamMemory = Memory::Ram;
inline constexpr Memory kFlashMemory = Memory::Flash;
inline constexpr Memory kNvMemory = Memory::Nv;

// A page's memory button (0, 1, 2) as a memory; anything else is RAM.
Memory MemoryOfButton(int button);
inline int ButtonOf(Memory memory) {
    return static_cast<int>(memory);
}

struct MemoryTexts {
    const char* name;              // "FLASH", "RAM", "NV"
    const char* downloadQuestion;  // asked before a download
    const char* downloadFirst;     // a print with nothing stored
    const char* sizeFormat;        // the capacity line: bytes, against the limit where fixed
    const char* countFormat;       // the capacity line: logos
    const char* holdsNoMore;       // refused: more logos picked than it holds
    const char* printListTitle;    // the print page's list of what it holds
};

struct MemoryDescriptor {
    Memory memory;
    MemoryTexts texts;
    // Logos are numbered from this (FS p n from 1, GS # n from 0, NV keys from "01").
    int firstNumber;
    int mostLogos;
    // The capacity rule of a whole download: logo data + bytesPerLogo per logo
    // + bytesPerDownload must not exceed `capacity`. NV graphics: the printer
    // tells its capacity (capacity -1).
    std::int64_t capacity;
    int bytesPerLogo;
    int bytesPerDownload;
    // NV graphics are addressed by key and downloaded by a plan of what changed
    // (transfer/nv_plan.h); FLASH and RAM by number, every logo each time.
    bool addressedByKey;
    // A download into it ends the print notice due on the spooler link.
    bool endsPrintNotice;
    // CAN's result counts before a print from it (the stored memories).
    bool cancelCounts;

    // Whether a printer of the family has this memory at all.
    bool (*offered)(const FamilyCommands& family);
    // The command that opens a download of `count` logos in the family's
    // language (FLASH: FS q n or ESC FS q n, which define them all; nullptr:
    // none) and its length in ESC/POS.
    std::optional<Bytes> (*opening)(const FamilyCommands& family, int count);
    int openingBytes;
    // Whether its define command can describe a logo of this size.
    bool (*fitsCommand)(std::int64_t width, std::int64_t height);
    // The bytes a download of one logo sends (NV: with its definition).
    long long (*downloadBytes)(const LogoEntry& logo);
    // Sends logo file `path` as logo `position` of the download (FLASH, RAM).
    bool (*sendLogo)(PortHandleValue handle, const std::string& path, int position);
    // Prints stored logo `number` (FLASH, RAM) or `key` (NV) at `mode`, in
    // the family's language.
    int (*sendPrint)(PortHandleValue handle, const FamilyCommands& family, int mode, int number,
                     const std::string& key);

    // What the memory holds after this run's last download into it, and the
    // mark that download leaves.
    CLogoList LogoStore::*held;
    std::atomic<bool> Session::*downloaded;
    // FLASH keeps its logos from run to run: before a download in this run,
    // the model's stored-logo file says what it holds (nullptr: nothing is
    // known of it before a download).
    CLogoList LogoStore::*storedFile;
};

const MemoryDescriptor& Describe(Memory memory);

// Whether printers of `family` have `memory` (Star Line Mode: its registered
// logos, FLASH, alone).
inline bool FamilyHasMemory(PrinterFamily family, Memory memory) {
    return Describe(memory).offered(CommandsOf(family));
}

inline const MemoryTexts& TextsOf(Memory memory) {
    return Describe(memory).texts;
}

// What a download of `count` logos of `bytes` in all takes of a fixed-size
// memory's capacity: the logos, each one's framing and the download's own
// bytes (0 for no logos). The capacity check and the capacity line both use it.
inline std::int64_t CapacityUse(const MemoryDescriptor& d, int count, std::int64_t bytes) {
    if (count < 1)
        return 0;
    return bytes + d.bytesPerLogo * std::int64_t{count} + d.bytesPerDownload;
}

// K bytes as the pages show them: (bytes + 500) / 1000.
inline int KiloBytes(std::int64_t bytes) {
    return static_cast<int>((bytes + 500) / 1000);
}

}  // namespace stampa
