#include "transfer/job_failure.h"

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"

namespace stampa {
namespace {

std::string PlaceText(JobPlace place) {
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

std::string JobFailureReason(const Session& session, JobPlace place) {
    const LinkError error = LastLinkError(session);
    std::string why;
    if (error.step != LinkStep::None)
        why = DescribeLinkError(error);
    else if (place.stage == JobStage::WaitingForAnswer)
        why = Localize(msg::kLinkRemedyNoAnswer);
    else if (!PortOpen(session.PortHandle))
        why = Localize(msg::kJobNoReason);
    // A link still open that noted nothing: the place alone (a logo's file
    // that could not be read says so in its own message before).
    return why.empty() ? PlaceText(place)
                       : FormatText(msg::kJobFailedWhere, PlaceText(place).c_str(), why.c_str());
}

void ShowJobFailure(const Session& session, const char* message, JobPlace place) {
    const std::string reason = JobFailureReason(session, place);
    ShowWarning(session, std::string(Localize(message)) + "\n" + reason);
    ReportOutcome(session, std::string(Localize(msg::kOutcomeFailed)) +
                               Localize(msg::kOutcomePartSeparator) + reason);
}

}  // namespace stampa
