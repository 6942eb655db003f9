// The download job: stores every logo of SelectedLogos in the printer's FLASH
// (one FS q command defining them all), RAM (GS # and GS * per logo) or NV
// graphics (one definition per changed logo, keys "01", "02", ...: see
// transfer/nv_plan.h), on a worker thread of its own, and on success records
// what that memory now holds (for NV graphics also in the model's NV list
// file and the record of what was sent, at once).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "logos/logo_list.h"
#include "transfer/job_pages.h"
#include "transfer/nv_plan.h"
#include "transfer/session.h"

namespace stampa {

// The download button's handler, on the user-interface thread: checks the
// connection, asks for confirmation, applies the capacity limits, opens the
// spooler document on the driver link and starts the session's worker.
// Returns at once.
void StartDownload(Session& session, IDownloadPage& page);

// The first limit of those below that the picked logos break, for the page to
// show before its button is pressed: the refusal's text (its numbers on a
// second line), and whether it is the number of logos; empty when they keep
// every one (or none is picked).
struct DownloadLimitProblem {
    std::string text;
    bool tooMany = false;
};
DownloadLimitProblem DownloadLimitsProblem(const Session& session, Memory memory);

// Every limit a download of the picked logos into `memory` keeps that needs
// no printer: at least one logo, the memory's capacity and number of logos
// (NV graphics: the keys; their capacity is the printer's to tell), each logo
// within what the command describes. False after the refusal was shown. The
// download button checks them first; stampa-cli checks them once for many
// printers, before its question and before any printer.
bool DownloadLimitsHold(Session& session, Memory memory);

// What a download of the picked logos into `memory` would do on the session's
// printer, as the download button finds it before its question: FLASH and RAM
// every logo, rewritten whole; NV graphics the plan (transfer/nv_plan.h),
// asked of the printer where the link reads.
struct DownloadPlan {
    Memory memory = kFlashMemory;
    int logos = 0;
    long long bytes = 0;       // what the download would send
    std::optional<NvPlan> nv;  // NV graphics: the keys defined, unchanged, deleted
};

// Every check the download button makes before its question — the
// connection, the limits, the widths (asked), NV's answers and capacity —
// then the plan; nothing written anywhere. nullopt after the refusal was shown.
// The button, and stampa-cli's download --plan, go this one way.
std::optional<DownloadPlan> PlanDownload(Session& session, Memory memory, bool replaceAll);

// The download question for `plan`: NV graphics' NV writes, and where the
// printer told what it holds, what changes ("将定义 1 个，删除 1 个，未变 2 个").
std::string DownloadQuestion(const DownloadPlan& plan);

// Converts picked logo `position` when it is still 24-bit, with "Dither M3",
// and records the file Pixmelt wrote as its converted path (the job does so
// for each logo; stampa-cli does it once before downloading to many printers).
void ConvertIfTrueColor(Session& session, int position);

// Send one logo file: FLASH its 4-byte header and data, RAM GS # number, GS * x y
// and data, NV the definition's head and data. False (nothing written) for the handle -1, a RAM
// number outside 0..8, or a file that cannot be opened, is not a 1-bit BMP, has no pixels or is
// larger than the command can describe; false as well when a write failed (every write is attempted
// all the same).
bool SendFlashLogo(PortHandleValue handle, const std::string& path);
bool SendRamLogo(PortHandleValue handle, const std::string& path, int number);

// The bytes a download of `logos` into `memory` sends (NV graphics: at most,
// with every logo defined).
long long DownloadStreamBytes(Memory memory, const std::vector<LogoEntry>& logos);

// Waits until the session's last download has ended: the worker uses the
// caller's page until then, so a caller whose page goes when it returns
// (stampa-cli's) waits for the end. Every exchange of the worker is bounded,
// so is this wait. True.
bool WaitForDownload(Session& session);
// At most `limit`, for a caller whose page outlives the worker (the program's
// pages, tests). True when no download is running afterwards.
bool WaitForDownload(Session& session, std::chrono::milliseconds limit);

}  // namespace stampa
