/*
 * Turns a failed job into the text the operator reads. The place comes from the job's stage, and
 * the link's own reason is joined to it where one is known. The result is shown as a warning and
 * repeated in the reported outcome. JobErrorAt and the overloads that take a link or a session
 * read the link's last error and open state at call time, so the text describes the link as it was
 * then. JobFailureReason picks its reason in a fixed order of preference.
 */
#include "transfer/job_failure.h"
#include "transfer/session.h"

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"

namespace stampa {
namespace {

std::string PlaceText(JobPlace place) {
    // Only the logo stage carries numbers, the 1-based logo and the count, as in logo 3 of 6.
    // Sending, and any value outside the enum, leave the switch and get the generic sending text
    // below.
    switch (place.stage) {
        case JobStage::SendingLogo:
            return FormatText(msg::kJobStageSendingLogo, place.logo, place.logos);
        case JobStage::Finishing:
            return Localize(msg::kJobStageFinishing);
        case JobStage::WaitingForAnswer:
            return Localize(msg::kJobStageWaiting);
        case JobStage::Sending:
            break;
    }
    return Localize(msg::kJobStageSending);
}

}  // namespace

JobError JobErrorAt(PortHandleValue handle, JobFault fault, JobPlace place) {
    return {fault, place, PortLastError(handle), PortOpen(handle)};
}

std::string JobFailureReason(const JobError& error) {
    std::string why;
    // Order of preference: a step the link noted wins. Failing that, a question that got no answer
    // gets the no-answer remedy. Failing that, a closed link gets the no-reason text. An open link
    // that noted nothing leaves `why` empty.
    if (error.link.step != LinkStep::None)
        why = DescribeLinkError(error.link);
    else if (error.place.stage == JobStage::WaitingForAnswer)
        why = Localize(msg::kLinkRemedyNoAnswer);
    else if (!error.linkOpen)
        why = Localize(msg::kJobNoReason);
    // A link still open that noted nothing: the place alone (a logo's file
    // that could not be read says so in its own message before).
    return why.empty()
               ? PlaceText(error.place)
               : FormatText(msg::kJobFailedWhere, PlaceText(error.place).c_str(), why.c_str());
}

std::string JobFailureReason(const LinkState& link, JobPlace place) {
    // Always classed as a link fault, whatever stopped the job.
    return JobFailureReason(
        JobError{JobFault::Link, place, LastLinkError(link), PortOpen(link.PortHandle)});
}

void ShowJobFailure(const OperatorChannel& channel, const char* message, const JobError& error) {
    const std::string reason = JobFailureReason(error);
    // The same reason appears twice: below the localized message in the warning, and after the
    // failed-outcome text and its separator in the status report.
    ShowWarning(channel, std::string(Localize(message)) + "\n" + reason);
    ReportOutcome(channel, std::string(Localize(msg::kOutcomeFailed)) +
                               Localize(msg::kOutcomePartSeparator) + reason);
}

void ShowJobFailure(const Session& session, const char* message, JobPlace place) {
    const JobError error{JobFault::Link, place, LastLinkError(session.link),
                         PortOpen(session.link.PortHandle)};
    ShowJobFailure(session.channel, message, error);
}

}  // namespace stampa
