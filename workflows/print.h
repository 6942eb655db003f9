// A print of stored logos as the operator does it, one way for the print page
// and stampa-cli: the checks (the link, a download sending, what the memory
// is known to hold, the rows) and the width question first; then the job
// (transfer/print_job.h) in the spooler document on the driver link; then
// what the operator is told. On the caller's (user-interface) thread.
#pragma once

#include <vector>

#include "protocol/commands.h"
#include "transfer/job_progress.h"
#include "transfer/memory.h"
#include "transfer/session.h"

namespace stampa {

enum PrintRange : int { kPrintPart = 0, kPrintAll = 1 };

// What the operator chose on the page or the command line.
struct PrintChoice {
    int range = kPrintAll;  // kPrintPart: `rows` alone
    Memory memory = kFlashMemory;
    int scaling = 0;
    bool label = false;
    LogoAlign align = LogoAlign::Left;
    std::vector<int> rows;  // positions in the memory's list, in ascending order
};

// The print button's handler; reports by message boxes. NV graphics print
// like FLASH logos, by the key of each logo. `progress` is told Running(true)
// once there is something to print, and Running(false) when it is over.
void PrintLogos(Session& session, const PrintChoice& choice, JobProgress& progress);

}  // namespace stampa
