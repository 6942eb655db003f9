// Before a download: the limits the picked logos must keep, what the download
// would do on the session's printer (for NV graphics the plan made with its
// answers), the question's text, and the request the job is then given
// (transfer/download_run.h). The operator's questions themselves are the
// workflow's (workflows/download.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "transfer/download_run.h"
#include "transfer/memory.h"
#include "transfer/nv_plan.h"
#include "transfer/session.h"

namespace stampa {

// The first limit of those below that the picked logos break, for the page to
// show before its button is pressed: the refusal's text (its numbers on a
// second line), and whether it is the number of logos; empty when they keep
// every one (or none is picked).
struct DownloadLimitProblem {
    std::string text;
    bool tooMany = false;
};
DownloadLimitProblem DownloadLimitsProblem(const LogoStore& logos, Memory memory);

// Every limit a download of the picked logos into `memory` keeps that needs
// no printer: at least one logo, the memory's capacity and number of logos
// (NV graphics: the keys; their capacity is the printer's to tell), each logo
// within what the command describes. False after the refusal was shown.
bool DownloadLimitsHold(Session& session, Memory memory);

// What a download of the picked logos into `memory` would do on the session's
// printer: FLASH and RAM every logo, rewritten whole; NV graphics the plan
// (transfer/nv_plan.h), asked of the printer where the link reads.
struct DownloadPlan {
    Memory memory = kFlashMemory;
    int logos = 0;
    long long bytes = 0;       // what the download would send
    std::optional<NvPlan> nv;  // NV graphics: the keys defined, unchanged, deleted
};

// The plan on the session's printer once the limits and widths were settled:
// NV graphics with the printer's answers and capacity, its logos converted
// as the download sends them. Asks the operator nothing; nullopt after a refusal was
// shown (an answer not understood, more than the printer's NV capacity).
std::optional<DownloadPlan> PlanOnPrinter(Session& session, Memory memory, NvStrategy strategy);

// The download question for `plan`: NV graphics' NV writes, and where the
// printer told what it holds, what changes ("将定义 1 个，删除 1 个，未变 2 个").
std::string DownloadQuestion(const DownloadPlan& plan);

// After the operator said yes, before the first byte: what the records must
// forget first — NV graphics the keys the plan writes, FLASH the printer's
// list, marked unknown until a download completes — so a killed or failed
// download leaves no record that lies. Then every logo still 24-bit is
// converted, and the request for the job is made. nullopt
// after saying which file could not be written (then nothing may be sent).
std::optional<DownloadRequest> RequestFromPlan(Session& session, DownloadPlan plan);

// Converts picked logo `position` when it is still 24-bit, with its
// conversion (transfer/conversion_choice.h), and records the file Pixmelt
// wrote as its converted path.
void ConvertIfTrueColor(Session& session, int position);

}  // namespace stampa
