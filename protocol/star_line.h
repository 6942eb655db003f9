// The logo commands of Star printers in Star Line Mode, byte for byte ("STAR
// Line Mode Command Specifications", the section on logos, cutter control and
// raster graphics). Pure functions, as protocol/commands.h: a builder gives no
// bytes for parameters the command cannot carry.
//
// A Star printer's registered logos are Star Line Mode's FLASH: ESC FS q
// registers them all at once (deleting every earlier one), numbered from 1,
// each block laid out as FS q's (protocol/commands.h: xL xH yL yH, width in
// bytes 1..1023, height in bands of 8 dots 1..288, then the columns, each a
// band's bytes from the top with the top dot in the most significant bit).
#pragma once

#include <optional>

#include "protocol/commands.h"

namespace stampa {

// ESC FS q n: registers n logos (1..255); each follows as FlashLogoHeader and its columns.
std::optional<Bytes> StarRegisterLogosCommand(int count);
// ESC FS p n m: prints registered logo n (1..255) at ScalingMode m (0..3).
std::optional<Bytes> StarPrintLogoCommand(int mode, int number);
// ESC GS a n: where what follows on the line stands, 0 left, 1 centre, 2 right.
Bytes StarAlignmentCommand(LogoAlign align);
// ESC ? LF NUL: resets the printer (which then prints its self-test), as the
// registration asks once it is complete; the printer takes nothing more
// until it is back on line.
Bytes StarResetCommand();
// ESC d 3: feeds to the cutting position, then a partial cut (a full cut on
// models without one).
Bytes StarFeedAndCutCommand();

// Raster graphics, for a picture printed without being stored: ESC * r A
// enters raster mode (printing what the line held), ESC * r E n NUL sets what
// quitting does with the rows still in the image buffer (EOT mode), each
// `b n1 n2 d1..dk` is one row of dots with a line feed, ESC * r B quits
// raster mode (printing the rows, then the EOT mode).
Bytes StarEnterRasterCommand();
Bytes StarQuitRasterCommand();
// EOT mode 1: a form feed alone, so a picture is not cut from the next one
// (the printer's own default, 13, feeds to the cutter and cuts).
Bytes StarRasterFormFeedOnlyCommand();
// One row of `rowBytes` (1..65535) bytes, the leftmost dot in the most
// significant bit; the bytes follow.
std::optional<Bytes> StarRasterRowHead(int rowBytes);

}  // namespace stampa
