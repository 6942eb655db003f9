// The print job: prints logos already stored in the printer, by number (NV
// graphics by key), at one of four sizes, optionally each under a label line,
// and says whether the printer took it all. It asks nobody anything: the
// checks and questions are the workflow's (workflows/print.h).
#pragma once

#include <string>
#include <vector>

#include "link/link_state.h"
#include "logos/logo_list.h"
#include "protocol/commands.h"
#include "protocol/printer_family.h"
#include "transfer/job_failure.h"
#include "transfer/memory.h"
#include "transfer/session.h"

namespace stampa {

// What printing one stored logo takes.
struct StoredLogo {
    int number = 0;   // FS p's n, GS #'s n; for NV graphics the label's number (-1: none)
    std::string key;  // NV graphics: the key printed
    LogoEntry entry;  // its name and size
};

// The logos `memory` holds as the print page lists them: FLASH from this
// run's download or else the stored list, RAM from this run's download, NV
// graphics the model's list against the printer's keys.
std::vector<StoredLogo> StoredLogosOf(const Session& session, Memory memory);

// What a print is to do: plain data, settled before it runs.
struct PrintRequest {
    Memory memory = kFlashMemory;
    PrinterFamily family = PrinterFamily::EscPos;
    int scaling = 0;  // kNormalSize .. kDoubleWidthAndHeight
    bool label = false;
    LogoAlign align = LogoAlign::Left;  // left sends no ESC a at all
    std::vector<StoredLogo> logos;      // in the order printed
};

struct PrintResult {
    JobError error;
    int printed = 0;  // the logos the request printed, once every byte went
    bool Ok() const { return error.fault == JobFault::None; }
};

// In the family's commands: CAN (ESC/POS; where it counts for the memory),
// each logo (ESC/POS with its height first, GS \), the alignment back to the
// left after an alignment, FF (ESC/POS), and the flush: on the link of
// `handle`, on the caller's thread.
PrintResult RunStoredPrint(PortHandleValue handle, const PrintRequest& request);

// "=============== LOGO n" and LF. False for a number outside 0..256 or a
// failed text write; otherwise the result of the LF.
bool SendLogoLabel(PortHandleValue handle, int number);

// Dots a logo of `height` pixels takes on paper at `scalingMode`.
int PrintedHeight(int height, int scalingMode);

}  // namespace stampa
