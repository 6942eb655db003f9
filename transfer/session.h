// One printer session: what the program knows of one printer and of the
// operator's work with it. Each front end creates its own — one in the
// program, one per printer in stampa-cli, one per test — and hands it to the
// workflows and jobs explicitly, so two printers, two tests or two threads
// never share a variable by accident.
//
// It is made of parts, each handed alone to what needs no more: the logo
// lists and the pick (`logos`, logos/logo_store.h), the open link and the
// link chosen (`link`, link/link_state.h), where its messages go (`channel`,
// common/operator.h), what the printer told of itself and its NV graphics
// (`known`, transfer/known_printer.h); beside them the download's marks and
// worker, the links' measured speeds and the job's settings.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/operator.h"
#include "link/link_open.h"
#include "link/link_state.h"
#include "logos/logo_store.h"
#include "logos/nv_sent.h"
#include "transfer/download_run.h"
#include "transfer/download_worker.h"
#include "transfer/known_printer.h"

namespace stampa {

// What the last NV download of a session wrote, as its plan counted it.
struct NvWriteCounts {
    int defined = 0;
    int unchanged = 0;
    int deleted = 0;
    int nvWrites = 0;
};

class Session {
  public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();  // waits for a download still sending

    LogoStore logos;
    LinkState link;
    OperatorChannel channel;
    KnownPrinter known;  // what the printer on the open link told of itself

    // The marks the download job leaves for the pages and the print job,
    // written by the download worker and read by the user-interface thread.
    std::atomic<bool> FlashDownloaded{
        false};                              // a FLASH download finished since the last connection
    std::atomic<bool> RamDownloaded{false};  // a RAM download finished since the last connection
    std::atomic<bool> NvDownloaded{false};   // an NV download finished since the last connection
    std::atomic<bool> DownloadIdle{true};    // clear while a download job is sending
    std::atomic<bool> PrintNoticePending{true};  // the print job's notice on the driver link is due

    // Logos wider than the paper the operator let go as they are ("name\twidth"):
    // a print of them later in the run does not ask again. The user-interface
    // thread's (one printer's session in stampa-cli).
    std::set<std::string> WidthsLetGo;

    // Bytes a second the last download over each kind of link achieved (0
    // before one), for the download page's time estimate.
    double MeasuredThroughput(LinkKind linkKind) const;
    void RecordThroughput(LinkKind linkKind, long long bytes, double seconds);

    // Settings of the download job.
    DownloadPauses Pauses() const;
    void SetPauses(const DownloadPauses& pauses);

    // The settings the connect workflow last opened a link with, so a lost
    // link can be opened again as it was. Written and read on the
    // user-interface thread.
    std::optional<LinkSettings> ConnectedLink;

    DownloadWorker& Worker() { return worker_; }

    // Set by an NV download that went through (on the worker); read after it.
    std::optional<NvWriteCounts> LastNvWrites() const;
    void SetLastNvWrites(const NvWriteCounts& counts);

  private:
    mutable std::mutex mutex_;
    std::optional<NvWriteCounts> lastNvWrites_;
    std::map<LinkKind, double> throughput_;
    DownloadPauses pauses_;
    DownloadWorker worker_;  // last, so it is joined before the rest goes
};

}  // namespace stampa
