/*
 * Runs a test print for the operator. AskForTestPrint refuses, with a message, when no port is
 * set, while a download runs, when the pictures can't be read or the list is empty, or when the
 * width question is declined. Otherwise TestPrint runs the job inside a spooler document on the
 * port and reports either the printed names or the communication failure.
 */
#include "workflows/test_print.h"

#include <optional>
#include <string>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "transfer/job_failure.h"
#include "transfer/paper_width.h"
#include "transfer/spooler_document.h"

namespace stampa {
namespace {

// Pairs each logo's name with the picture at the same index. Double-width modes pass a factor of
// 2, so a 300-dot-wide picture is checked as 600 wide.
bool WidthsAccepted(Session& session, const TestPrintRequest& request) {
    std::vector<LogoEntry> entries;
    for (std::size_t i = 0; i < request.logos.size(); ++i) {
        LogoEntry e;
        e.name = request.logos[i].name;
        e.width = static_cast<std::uint32_t>(request.images[i].width);
        e.height = static_cast<std::uint32_t>(request.images[i].height);
        entries.push_back(e);
    }
    const int mode = request.mode;
    const int factor = mode == kDoubleWidth || mode == kDoubleWidthAndHeight ? 2 : 1;
    return AcceptWidths(session, WiderThanPaper(session.logos, entries, factor));
}

// The localized separator goes only between names, so "a.png" then "b.png" gives "a.png", the
// separator, then "b.png".
std::string Names(const std::vector<TestPrintLogo>& logos) {
    std::string names;
    for (const TestPrintLogo& logo : logos)
        names += (names.empty() ? "" : Localize(msg::kStatusSeparator)) + logo.name;
    return names;
}

// The checks, the pictures read and the width question; the request, or
// nullopt after a refusal was shown.
std::optional<TestPrintRequest> AskForTestPrint(Session& session,
                                                const std::vector<TestPrintLogo>& logos, int mode,
                                                bool label, LogoAlign align) {
    if (!session.link.PortConfigured) {
        ShowInformation(session.channel, msg::kSetPortFirst);
        return std::nullopt;
    }
    if (!session.DownloadIdle) {
        ShowPlain(session.channel, msg::kDownloadRunning);
        return std::nullopt;
    }
    auto images = ReadTestPrintImages(logos);
    // An empty logo list is refused with the same message as an unreadable picture.
    if (!images || logos.empty()) {
        ShowInformation(session.channel, msg::kOpenBitmapFailed);
        return std::nullopt;
    }
    TestPrintRequest request{
        logos, std::move(*images),  mode, label, session.logos.PrinterCuts && !session.logos.NoCut,
        align, session.logos.Family};
    if (!WidthsAccepted(session, request))
        return std::nullopt;
    return request;
}

}  // namespace

bool TestPrint(Session& session, const std::vector<TestPrintLogo>& logos, int mode, bool label,
               LogoAlign align) {
    const std::optional<TestPrintRequest> request =
        AskForTestPrint(session, logos, mode, label, align);
    if (!request)
        return false;
    return SendInSpoolerDocument(session.link.PortHandle, session.link.PrintDocInfo, [&] {
        const JobError error = RunTestPrint(session.link.PortHandle, *request);
        // The job's fault decides both the message shown and the value the spooler call returns.
        if (error.fault == JobFault::None)
            ReportOutcome(session.channel,
                          FormatText(msg::kTestPrintedFormat, Names(logos).c_str()));
        else
            ShowJobFailure(session.channel, msg::kCommunicationFailed, error);
        return error.fault == JobFault::None;
    });
}

}  // namespace stampa
