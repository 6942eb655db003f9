#include "workflows/download.h"

#include <thread>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"
#include "transfer/job_failure.h"
#include "transfer/nv_download.h"
#include "transfer/paper_width.h"
#include "workflows/download_records.h"
#include "workflows/memory_lists.h"

namespace stampa {
namespace {

// The end of a job on the worker: the operator told, the progress back to
// idle, the spooler document ended. A failure is told before the page is
// idle again, an account after it.
void FinishDownload(Session& session, const DownloadResult& result, JobProgress& progress) {
    const bool stepped = result.stepped;
    const auto idle = [&progress, stepped](std::chrono::milliseconds pause) {
        if (stepped)
            progress.Text(msg::kDownloadProgress);
        progress.Running(false);
        std::this_thread::sleep_for(pause);
        if (stepped)
            progress.Step(0);
    };
    if (!result.Ok()) {
        ReportDownload(session, result);
        idle(std::chrono::milliseconds(0));
    } else {
        idle(session.Pauses().beforeProgressReset);
        ReportDownload(session, result);
        session.PrintNoticePending = true;
    }
    EndDownloadDocument(session.link, result.Ok());
    session.DownloadIdle = true;
}

}  // namespace

std::optional<DownloadPlan> PlanDownload(Session& session, const DownloadChoice& choice) {
    if (!session.link.PortConfigured) {
        ShowInformation(session.channel, msg::kConfigurePortFirst);
        return std::nullopt;
    }
    if (!MemoryOffered(session, choice.memory))
        return std::nullopt;
    // Every limit before the question: nothing is asked that is then refused;
    // the width question before the continue question, for every memory. Its
    // "适合纸宽" fits the wide logos, which are then checked again at their new sizes.
    if (!DownloadLimitsHold(session, choice.memory))
        return std::nullopt;
    switch (AskAboutWidths(
        session, WiderThanPaper(session.logos, session.logos.SelectedLogos.Entries()), true)) {
        case WidthAnswer::Stop:
            return std::nullopt;
        case WidthAnswer::Fit:
            if (!FitWidePickedLogos(session) || !DownloadLimitsHold(session, choice.memory))
                return std::nullopt;
            break;
        case WidthAnswer::Go:
            break;
    }
    return PlanOnPrinter(session, choice.memory, choice.nv);
}

bool BeginDownloadDocument(Session& session, Memory memory) {
    if (!IsDriverConnection(session.link.PortHandle))
        return true;
    if (PortStartDocument(session.link.PortHandle, session.link.PrintDocInfo) == 0) {
        PortClose(session.link.PortHandle);
        return false;
    }
    if (Describe(memory).endsPrintNotice)
        session.PrintNoticePending = false;
    return true;
}

void EndDownloadDocument(LinkState& link, bool ok) {
    // Ended even when the job stopped for another reason than a failed write
    // (which has closed the printer already).
    if (IsDriverConnection(link.PortHandle) && PortEndDocument(link.PortHandle) == 0 && ok)
        PortClose(link.PortHandle);
}

void StartDownload(Session& session, const DownloadChoice& choice, JobProgress& progress) {
    std::optional<DownloadPlan> plan = PlanDownload(session, choice);
    if (!plan || !AskOkCancel(session.channel, DownloadQuestion(*plan)))
        return;
    std::optional<DownloadRequest> request = RequestFromPlan(session, std::move(*plan));
    if (!request)
        return;
    progress.Running(true);
    if (!BeginDownloadDocument(session, choice.memory)) {
        progress.Running(false);
        return;
    }
    // Marked busy before the worker starts, so no print can slip in while the
    // job waits before its first byte.
    session.DownloadIdle = false;
    session.Worker().Start([&session, &progress, request = std::move(*request)] {
        const DownloadResult result = RunDownload(session.link.PortHandle, request, progress);
        RecordDownload(session, result);
        FinishDownload(session, result, progress);
    });
}

DownloadResult DownloadOnPrinter(Session& session, const DownloadChoice& choice,
                                 JobProgress& progress) {
    DownloadResult refused;
    refused.memory = choice.memory;
    refused.error.fault = JobFault::Refused;
    std::optional<DownloadPlan> plan = PlanOnPrinter(session, choice.memory, choice.nv);
    if (!plan)
        return refused;
    std::optional<DownloadRequest> request = RequestFromPlan(session, std::move(*plan));
    if (!request)
        return refused;
    if (!BeginDownloadDocument(session, choice.memory)) {
        refused.error = JobErrorAt(session.link.PortHandle, JobFault::Link, {JobStage::Sending});
        return refused;
    }
    session.DownloadIdle = false;
    DownloadResult result = RunDownload(session.link.PortHandle, *request, progress);
    ReportDownload(session, result);
    EndDownloadDocument(session.link, result.Ok());
    session.DownloadIdle = true;
    return result;
}

std::string DownloadReport(const LogoStore& logos, const DownloadResult& result) {
    const int n = static_cast<int>(result.logos.size());
    std::string report =
        FormatText(CountedText(msg::kDownloadedFormat, n), n, TextsOf(result.memory).name,
                   KiloBytes(logos.SelectedBytes), result.seconds);
    if (!result.nv)
        return report;
    const NvPlan& plan = *result.nv;
    // A download that found every logo in place wrote nothing, and says so.
    if (plan.NvWrites() == 0)
        report =
            FormatText(CountedText(msg::kNvNothingWritten, plan.Unchanged()), plan.Unchanged());
    return report + Localize(msg::kOutcomePartSeparator) + NvPlanSummary(plan);
}

void ReportDownload(Session& session, const DownloadResult& result) {
    switch (result.error.fault) {
        case JobFault::None:
            ReportOutcome(session.channel, DownloadReport(session.logos, result));
            return;
        case JobFault::Refused:
            return;  // whoever refused said why
        case JobFault::Link:
            ShowJobFailure(session.channel, msg::kCommunicationFailed, result.error);
            return;
        case JobFault::Garbled:
            ShowWarning(session.channel, msg::kPrinterAnswerGarbled);
            break;
        case JobFault::NotAllKept:
            ShowWarning(session.channel, msg::kNvNotAllKept);
            break;
    }
    ReportOutcome(session.channel, msg::kOutcomeFailed);
}

bool WaitForDownload(Session& session) {
    session.Worker().WaitForEnd();
    return true;
}

bool WaitForDownload(Session& session, std::chrono::milliseconds limit) {
    return session.Worker().Wait(limit);
}

}  // namespace stampa
