// Printer families: the command languages Stampa speaks, as data. A model has
// one (Stampa.ini's Family=, its printer profile, stampa-cli's --family); the
// jobs take the family's commands from this table, so no job asks which
// printer it talks to.
//   escpos     ESC/POS (the default): FLASH (FS q), RAM (GS #) and NV graphics (GS ( L)
//   star-line  Star Line Mode: registered logos (ESC FS q), Star's FLASH
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/commands.h"

namespace stampa {

enum class PrinterFamily : int { EscPos = 0, StarLine = 1 };

// A 1-bit picture as rows: `rowBytes` bytes a row, the leftmost dot in the
// most significant bit, a set bit black, rows from the top.
struct RasterPicture {
    int rowBytes = 0;
    int rows = 0;
    const std::uint8_t* data = nullptr;  // rowBytes * rows bytes
};

struct FamilyCommands {
    PrinterFamily family;
    const char* name;  // as Stampa.ini and stampa-cli write it
    // The memories besides the stored logos (FLASH) every family has.
    bool ramLogos;
    bool nvGraphics;
    // Understands ESC/POS's questions (GS I, GS ( L's key list and capacity,
    // FS ( E): where not, none is sent — the printer would print them as text.
    bool escPosQuestions;
    // Stored logos: the command that opens a download of `count` of them
    // (each then follows as FlashLogoHeader and its columns), what is sent
    // after the last one, and the print of logo `number` at ScalingMode `mode`.
    std::optional<Bytes> (*registerLogos)(int count);
    Bytes (*afterRegistration)();
    std::optional<Bytes> (*printStoredLogo)(int mode, int number);
    // A print of stored logos: what goes first (nothing where the family has
    // no such command) and whether each logo is told its height first (GS \)
    // and the receipt ends with FF.
    Bytes (*beforePrint)();
    bool heightBeforeLogo;
    bool formFeedAtEnd;
    // Where a logo stands across the paper, and the end of a receipt: fed to
    // the cutting position and cut.
    Bytes (*alignment)(LogoAlign align);
    Bytes (*feedAndCut)();
    // A picture printed at once at ScalingMode `mode`, stored nowhere (the
    // test print); nothing where no command can carry it.
    std::optional<std::vector<Bytes>> (*picture)(const RasterPicture& picture, int mode);
};

const FamilyCommands& CommandsOf(PrinterFamily family);

// escpos, star-line; and back (nothing for another name).
const char* FamilyName(PrinterFamily family);
std::optional<PrinterFamily> FamilyNamed(std::string_view name);
// Every family, in order, for lists and help texts.
std::vector<PrinterFamily> AllFamilies();

}  // namespace stampa
