/*
 * Turns the operator's print choice into a print of stored logos. PrintLogos refuses early when no
 * port is set or a download is running. AskForPrint then checks the memory, collects the chosen
 * logos and asks about their widths. Only a request that passes all of this is run by
 * RunStoredPrint inside the spooler document, and the count printed or the failure goes back to
 * the operator. The progress indicator is switched on once there are logos, and every path that
 * leaves after that point switches it off again.
 */
#include "workflows/print.h"

#include <optional>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"
#include "transfer/job_failure.h"
#include "transfer/paper_width.h"
#include "transfer/print_job.h"
#include "transfer/spooler_document.h"
#include "workflows/memory_lists.h"

namespace stampa {
namespace {

// The checks and the width question; the request, or nullopt after a refusal.
std::optional<PrintRequest> AskForPrint(Session& session, const PrintChoice& choice,
                                        JobProgress& progress) {
    const MemoryDescriptor& d = Describe(choice.memory);
    if (!MemoryOffered(session, choice.memory))
        return std::nullopt;
    // A memory with a stored file that was not downloaded in this session, and whose list is
    // marked unknown, is refused rather than printed by keys that may be wrong; `d.downloaded` is
    // a pointer to the session's flag for this memory.
    if (d.storedFile != nullptr && !(session.*d.downloaded) && session.logos.StoredFlashUnknown) {
        ShowInformation(session.channel, msg::kFlashContentUnknown);  // the stored list may lie
        return std::nullopt;
    }
    const std::vector<StoredLogo> logos = StoredLogosOf(session, choice.memory);
    const int n = static_cast<int>(logos.size());
    if (n == 0) {
        ShowInformation(session.channel, d.texts.downloadFirst);
        return std::nullopt;
    }
    // From here on, each refusal must call Running(false) again.
    progress.Running(true);
    PrintRequest request{choice.memory, session.logos.Family, choice.scaling,
                         choice.label,  choice.align,         {}};
    for (int p = 0; p < n; ++p) {
        if (choice.range == kPrintAll)
            request.logos.push_back(logos[static_cast<std::size_t>(p)]);
    }
    // Rows count only for a part print, and positions outside the list are skipped silently: with
    // 3 logos and rows {1, 5}, only logo 1 is printed.
    for (int p : choice.rows) {
        if (choice.range != kPrintAll && p >= 0 && p < n)
            request.logos.push_back(logos[static_cast<std::size_t>(p)]);
    }
    if (request.logos.empty()) {
        ShowInformation(session.channel, msg::kSelectLogosToPrint);
        progress.Running(false);
        return std::nullopt;
    }
    // Double width (modes 1 and 3) doubles every logo across the paper.
    const int mode = choice.scaling;
    std::vector<LogoEntry> printed;
    for (const StoredLogo& logo : request.logos)
        printed.push_back(logo.entry);
    // The width factor is 2 for the two double-width modes and 1 otherwise; a false from
    // AcceptWidths ends the print with nothing sent.
    if (!AcceptWidths(
            session,
            WiderThanPaper(session.logos, printed,
                           mode == kDoubleWidth || mode == kDoubleWidthAndHeight ? 2 : 1))) {
        progress.Running(false);
        return std::nullopt;
    }
    return request;
}

}  // namespace

void PrintLogos(Session& session, const PrintChoice& choice, JobProgress& progress) {
    if (!session.link.PortConfigured) {
        ShowInformation(session.channel, msg::kSetPortFirst);
        return;
    }
    if (!session.DownloadIdle) {
        ShowPlain(session.channel, msg::kDownloadRunning);
        return;
    }
    // The notice is shown only while the flag is set; once it is cleared, the next call shows it
    // only if something sets the flag again.
    if (IsDriverConnection(session.link.PortHandle) && session.PrintNoticePending) {
        ShowPlain(session.channel, msg::kPleaseWaitPrinting);
        session.PrintNoticePending = false;
    }
    const std::optional<PrintRequest> request = AskForPrint(session, choice, progress);
    if (!request)
        return;
    // The lambda gives SendInSpoolerDocument whether the job succeeded, after the operator has
    // been told either way.
    SendInSpoolerDocument(session.link.PortHandle, session.link.PrintDocInfo, [&] {
        const PrintResult result = RunStoredPrint(session.link.PortHandle, *request);
        if (!result.Ok())
            ShowJobFailure(session.channel, msg::kCommunicationFailed, result.error);
        else
            ReportOutcome(
                session.channel,
                FormatText(CountedText(msg::kPrintedFormat, result.printed), result.printed));
        return result.Ok();
    });
    // Runs after the document whether the job succeeded or failed.
    progress.Running(false);
}

}  // namespace stampa
