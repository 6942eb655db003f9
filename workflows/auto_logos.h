// Changing the printer's automatic top and bottom logos as the operator does
// it, from the print page's dialog and stampa-cli's "auto-logo": the checks
// (the link, a download sending, the keys the printer holds) and what the
// printer holds now, then the job (transfer/auto_logo.h) in the spooler
// document on the driver link, then the check of what it took, the record and
// what the operator is told. On the caller's (user-interface) thread; every
// answer is waited for at most 2000 ms.
#pragma once

#include "transfer/auto_logo.h"
#include "transfer/session.h"

namespace stampa {

struct AutoLogoResult {
    bool ok = false;
    int nvWrites = 0;  // the settings sent; 0 when the printer held them already
    AutoLogoView after;
};

// Refuses a key the printer does not hold (where its key list can be read),
// sends only the parts that differ from what the printer reports, after a line
// feed, reads the setting back and records it. A failed exchange or an answer
// not understood, before or after the writes, fails the change and records
// nothing. Reports by message boxes and the outcome line.
AutoLogoResult ChangeAutoLogos(Session& session, const AutoLogoChange& change);

}  // namespace stampa
