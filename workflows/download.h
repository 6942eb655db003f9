// A download as the operator does it, one way for the download page and
// stampa-cli: the checks and questions first (the connection, the limits,
// the widths, the download question), once; then the job
// (transfer/download_run.h) on the session's worker; then the records
// (workflows/download_records.h); then what the operator is told.
//
//   choice ─► PlanDownload ─► question ─► RequestFromPlan ─► RunDownload ─► RecordDownload ─►
//   report
//             (checks, plan)              (forget first)     (worker)       (lists, files)
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "transfer/download_plan.h"
#include "transfer/download_run.h"
#include "transfer/job_progress.h"
#include "transfer/session.h"

namespace stampa {

// What the operator chose on the page or the command line.
struct DownloadChoice {
    Memory memory = kFlashMemory;
    NvStrategy nv = NvStrategy::Sync;
};

// Every check the download button makes before its question — the
// connection, the limits, the widths (asked, and fitted where the operator
// says so), NV's answers and capacity — then the plan; nothing written
// anywhere. nullopt after the refusal was shown. The button, and stampa-cli's
// download --plan, go this one way.
std::optional<DownloadPlan> PlanDownload(Session& session, const DownloadChoice& choice);

// The download button: the checks, the question, the records' forgetting, the
// spooler document on the driver link; then the job, its records and its
// report on the session's worker, telling `progress` (Running(false) once it
// is over, whatever happened). Returns at once; nothing starts when the
// operator said no or a check refused.
void StartDownload(Session& session, const DownloadChoice& choice, JobProgress& progress);

// One printer of many, on its own thread, once the checks and the question
// were made for all of them: the plan on its printer, the records'
// forgetting, the job, and what its operator is told. The records themselves
// are the caller's, once for every printer (RecordFleetDownload). A refusal
// before the first byte gives JobFault::Refused.
DownloadResult DownloadOnPrinter(Session& session, const DownloadChoice& choice,
                                 JobProgress& progress);

// What the operator is told of a download that ran: the failure and where, or
// "已下载 N 个位图到 …" (for NV graphics what was written).
void ReportDownload(Session& session, const DownloadResult& result);

// The status line's account of a download that went through.
std::string DownloadReport(const LogoStore& logos, const DownloadResult& result);

// The spooler document a download is sent in, on the driver link: opened
// before the first byte (false when it cannot be, and the link is closed),
// ended after the last (closing the link where the spooler refuses).
bool BeginDownloadDocument(Session& session, Memory memory);
void EndDownloadDocument(LinkState& link, bool ok);

// Waits until the session's last download has ended: the worker uses the
// caller's progress until then, so a caller whose progress goes when it
// returns (stampa-cli's) waits for the end. Every exchange of the worker is
// bounded, so is this wait. True.
bool WaitForDownload(Session& session);
// At most `limit`, for a caller whose progress outlives the worker (the
// program's pages, tests). True when no download is running afterwards.
bool WaitForDownload(Session& session, std::chrono::milliseconds limit);

}  // namespace stampa
