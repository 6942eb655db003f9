#include "transfer/download_plan.h"

#include <thread>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"
#include "link/send.h"
#include "logos/bitmap_reader.h"
#include "logos/column_image.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/nv_sent.h"
#include "logos/stored_list.h"
#include "pixmelt/pixmelt_binding.h"
#include "protocol/commands.h"
#include "transfer/auto_logo.h"
#include "transfer/conversion_choice.h"
#include "transfer/job_failure.h"
#include "transfer/memory.h"
#include "transfer/nv_download.h"
#include "transfer/paper_width.h"
#include "transfer/printer_holder.h"
#include "transfer/printer_queries.h"

namespace stampa {
namespace {

// A capacity refusal with its numbers on a line of their own under it.
std::string OverCapacityText(const char* refusal, long long total, long long limit) {
    return std::string(Localize(refusal)) + "\n" +
           FormatText(msg::kTotalAgainstLimitFormat, total, limit);
}

}  // namespace

void ConvertIfTrueColor(Session& session, int position) {
    if (!IsTrueColorBitmap(session.logos.SelectedLogos.GetConvertedPath(position),
                           session.channel)) {
        return;
    }
    const LogoEntry logo = session.logos.SelectedLogos.GetEntry(position);
    const PixmeltConversion conversion =
        ConvertBitmap(logo.path, ConversionFor(session.logos, logo, std::nullopt));
    session.logos.SelectedLogos.SetConvertedPath(position, conversion.outputPath);
}

DownloadLimitProblem DownloadLimitsProblem(const LogoStore& logos, Memory memory) {
    const MemoryDescriptor& d = Describe(memory);
    const int n = logos.SelectedCount;
    if (n < 1)
        return {};
    // FLASH and RAM: size before count, strictly greater than the limit. NV
    // graphics: the count alone; their capacity is the printer's to tell.
    if (!d.addressedByKey) {
        const std::int64_t total = CapacityUse(d, n, logos.SelectedBytes);
        if (total > d.capacity)
            return {OverCapacityText(n == 1 ? msg::kLogoTooLarge : msg::kLogosTooLarge, total,
                                     d.capacity),
                    false};
    }
    if (n > d.mostLogos)
        return {Localize(d.texts.holdsNoMore), true};
    // A logo the command cannot describe is refused before anything is sent.
    for (const LogoEntry& e : logos.SelectedLogos.Entries()) {
        if (!d.fitsCommand(e.width, e.height))
            return {Localize(msg::kLogoTooLarge), false};
    }
    return {};
}

bool DownloadLimitsHold(Session& session, Memory memory) {
    if (session.logos.SelectedCount < 1) {
        ShowInformation(session.channel, msg::kSelectLogosFirst);
        return false;
    }
    const DownloadLimitProblem problem = DownloadLimitsProblem(session.logos, memory);
    if (!problem.text.empty())
        ShowExclamation(session.channel, problem.text);  // a refusal that stops the job
    return problem.text.empty();
}

std::optional<DownloadPlan> PlanOnPrinter(Session& session, Memory memory, NvStrategy strategy) {
    DownloadPlan plan;
    plan.memory = memory;
    plan.logos = session.logos.SelectedLogos.Count();
    if (!Describe(memory).addressedByKey) {
        plan.bytes = DownloadStreamBytes(memory, session.logos.SelectedLogos.Entries());
        return plan;
    }
    // NV graphics: the plan asks the printer what it holds.
    NvPlan nv =
        PrepareNvDownload(session, session.link.PortHandle, strategy == NvStrategy::ReplaceAll);
    if (nv.printerNotUnderstood) {  // nothing sent, nothing recorded
        ShowWarning(session.channel, msg::kPrinterAnswerGarbled);
        ReportOutcome(session.channel, msg::kOutcomeFailed);
        return std::nullopt;
    }
    if (!nv.fits) {
        // What the definitions take against what the printer said it has room for.
        const long long free = session.known.NvCapacityFree;
        const long long room =
            nv.replaceAll || free < 0 ? session.known.NvCapacityTotal.load() : free;
        ShowExclamation(session.channel, OverCapacityText(msg::kLogosTooLarge, nv.bytesSent, room));
        return std::nullopt;
    }
    plan.bytes = NvStreamBytes(nv);
    plan.nv = std::move(nv);
    return plan;
}

std::string DownloadQuestion(const DownloadPlan& plan) {
    if (!plan.nv)
        return Localize(Describe(plan.memory).texts.downloadQuestion);
    const NvPlan& nv = *plan.nv;
    // Where the printer told what it holds, the question says what changes;
    // an automatic logo it touches first of all.
    return nv.autoLogoWarnings +
           (nv.printerKnown
                ? FormatText(CountedText(msg::kAskDownloadNvPlan, nv.NvWrites()), nv.NvWrites(),
                             nv.Defined(), nv.Deleted(), nv.Unchanged())
                : FormatText(CountedText(msg::kAskDownloadNvWrites, nv.NvWrites()), nv.NvWrites()));
}

namespace {

// NV graphics, after the question: each forgets, merged under the files'
// locks, what it is about to write, so no link's record outlives a half download.
bool ForgetBeforeWriting(Session& session, const NvPlan& plan) {
    if (const RecordWrite forgotten =
            ForgetWhatThePlanWrites(plan, session.logos.StartDirectory, session.logos.PrinterModel);
        !forgotten.ok) {
        ShowInformation(session.channel, FormatText(msg::kNvListNotSaved, forgotten.file.c_str(),
                                                    forgotten.reason.c_str()));
        return false;
    }
    ForgetNvNumbers(session.logos, NvNumbersThePlanWrites(plan));  // the pages name them no more
    return true;
}

}  // namespace

std::optional<DownloadRequest> RequestFromPlan(Session& session, DownloadPlan plan) {
    if (plan.nv && !ForgetBeforeWriting(session, *plan.nv))
        return std::nullopt;
    // Before the first byte: the printer's FLASH is unknown until the download
    // completes, so a killed or failed one leaves no list that lies for it.
    if (Describe(plan.memory).storedFile != nullptr && !session.logos.PrinterModel.empty()) {
        if (const RecordWrite marked = MarkFlashUnknown(
                session.logos.StartDirectory, session.logos.PrinterModel, AskRecordHolder(session));
            !marked.ok) {
            ShowInformation(session.channel, FormatText(msg::kFlashNotMarked, marked.file.c_str(),
                                                        marked.reason.c_str()));
            return std::nullopt;
        }
        // From here until the download completes, neither the stored list nor
        // an earlier download of this run says what the FLASH holds.
        session.logos.StoredFlashUnknown = true;
        session.FlashDownloaded = false;
    }
    // What is sent is the 1-bit file (NV's plan converted before it read them).
    for (int i = 0; i < session.logos.SelectedLogos.Count(); ++i)
        ConvertIfTrueColor(session, i);
    DownloadRequest request;
    request.memory = plan.memory;
    request.family = session.logos.Family;
    request.logos = session.logos.SelectedLogos.Entries();
    request.askNvFreeAfter = plan.nv && session.known.NvCapacityTotal >= 0;
    request.nv = std::move(plan.nv);
    request.pauses = session.Pauses();
    return request;
}

}  // namespace stampa
