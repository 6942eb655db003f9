// The download job itself: stores the requested logos in the printer's FLASH
// (one FS q command defining them all), RAM (GS # and GS * per logo) or NV
// graphics (the plan's writes: transfer/nv_plan.h), and says what the printer
// now holds. It asks nobody anything and keeps no record: the questions come
// before it (workflows/download.h), the records after it
// (transfer/download_record.h). It runs on whatever thread calls it — the
// program's download worker, a fleet's thread per printer.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "logos/logo_list.h"
#include "protocol/printer_family.h"
#include "transfer/job_failure.h"
#include "transfer/job_progress.h"
#include "transfer/memory.h"
#include "transfer/nv_plan.h"

namespace stampa {

// How an NV download treats what the printer already holds.
enum class NvStrategy {
    Sync,        // write only what changed (transfer/nv_plan.h)
    ReplaceAll,  // delete all NV graphics, then define every logo
};

// Pauses of the download job: before the FLASH header and before the
// progress bar is reset. Tests may shorten them.
struct DownloadPauses {
    std::chrono::milliseconds beforeFlashHeader{1000};
    std::chrono::milliseconds beforeProgressReset{20};
};

// What a download is to do: plain data, settled before it runs.
struct DownloadRequest {
    Memory memory = kFlashMemory;
    PrinterFamily family = PrinterFamily::EscPos;  // the language the printer speaks
    // The picked logos in order, converted: each one's converted path is the
    // 1-bit file that is sent.
    std::vector<LogoEntry> logos;
    // NV graphics: the plan made with the printer's answers, its strategy in it.
    std::optional<NvPlan> nv;
    // NV graphics: the printer told its capacity, so it is asked its free
    // space again once the logos are in.
    bool askNvFreeAfter = false;
    DownloadPauses pauses;
};

// What a download did.
struct DownloadResult {
    Memory memory = kFlashMemory;
    JobError error;                // JobFault::None: the memory holds every logo
    std::vector<LogoEntry> logos;  // the request's logos
    // NV graphics: the plan as sent (each logo's digest that of what went) and
    // the keys of the list the printer said it does not hold after the writes.
    std::optional<NvPlan> nv;
    std::vector<std::string> missingKeys;
    long long nvFree = -1;  // NV's free bytes afterwards, where the printer told
    // What went over the link from the first logo to the last byte delivered,
    // and over which kind of link (for the time estimate).
    long long bytes = 0;
    double seconds = 0;
    LinkKind linkKind = LinkKind::None;
    // The job told of its logos: a page's progress goes back to its start.
    bool stepped = false;

    bool Ok() const { return error.fault == JobFault::None; }
    // The printer holds (some of) what was sent, so the records change: it
    // went through, or NV's check found keys missing.
    bool Wrote() const { return Ok() || error.fault == JobFault::NotAllKept; }
};

// Sends the request on the link of `handle`, in its family's commands (a
// Star printer's registration ends with the reset it asks for), telling
// `progress` as it goes:
// steps 0..2n, 2i+1 as logo i starts and 2i+2 once it went; the text
// "正在下载 NAME"; the bytes taken. Every wait is bounded by the link's own.
DownloadResult RunDownload(PortHandleValue handle, const DownloadRequest& request,
                           JobProgress& progress);

// Send one logo file: FLASH its 4-byte header and data, RAM GS # number, GS * x y
// and data. False (nothing written) for the handle -1, a RAM number outside
// 0..8, or a file that cannot be opened, is not a 1-bit BMP, has no pixels or
// is larger than the command can describe; false as well when a write failed
// (every write is attempted all the same).
bool SendFlashLogo(PortHandleValue handle, const std::string& path);
bool SendRamLogo(PortHandleValue handle, const std::string& path, int number);

// The bytes a download of `logos` into `memory` sends (NV graphics: at most,
// with every logo defined).
long long DownloadStreamBytes(Memory memory, const std::vector<LogoEntry>& logos);

}  // namespace stampa
