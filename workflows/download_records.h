// The records a download leaves, as a step of their own after the job: what
// the session knows the printer's memory holds, and the files that keep it
// (the NV list, the record of what was sent, the automatic logos cancelled;
// FLASH's list is written when the link closes). One call per job for one
// printer; one call with every result for many printers at once.
#pragma once

#include <string>
#include <vector>

#include "transfer/download_run.h"
#include "transfer/session.h"

namespace stampa {

// After one printer's download: nothing for a job that wrote nothing; else
// the memory's list becomes the logos sent and its mark is set (FLASH known
// again), NV's files and counts are kept, and the link's speed. False, after
// saying which file and why, when a file could not be written (the printer
// holds the logos all the same).
bool RecordDownload(Session& session, const DownloadResult& result);

// One printer of many: who it is for the records (logos/record_holder.h), the
// port its automatic logos are kept under, and its download.
struct PrinterDownload {
    std::string holder;
    std::string portName;
    DownloadResult result;
};

// After every printer's download, once: FLASH's list written when every
// printer holds the logos, for those that do; NV's record of what was sent
// for the printers that hold them (the NV list when all do), and each
// printer's automatic logos cancelled. The session is the parent's, with the
// pick. False, after saying which file and why, when a file could not be written.
bool RecordFleetDownload(Session& session, const std::vector<PrinterDownload>& printers);

}  // namespace stampa
