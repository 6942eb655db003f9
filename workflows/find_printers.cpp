/*
 * Turns what a connected printer reports, and what a search finds, into the operator's questions
 * and status-line texts. IdentifyAndOfferProfile asks the printer who it is and asks before using
 * an offered profile for the run. SerialProbeOutcome words a serial probe's result.
 * ModelWithProfile looks up a Stampa.ini model. Only IdentifyAndOfferProfile changes the session.
 */
#include "workflows/find_printers.h"

#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/link_open.h"
#include "transfer/printer_identity.h"
#include "workflows/printer_answers.h"
#include "workflows/printer_profiles.h"

namespace stampa {

std::string IdentifyAndOfferProfile(Session& session) {
    // IdentifyPrinter fills known.Identity; an empty identity text means the printer told nothing,
    // so no question or report follows.
    IdentifyPrinter(session);
    const std::string who = IdentityText(*session.known.Identity);
    if (who.empty())
        return {};
    if (const std::string offered = ProfileToOffer(session); !offered.empty()) {
        const ProfileDatabase profiles = ProgramProfiles();
        const PrinterProfile* profile = profiles.Find(offered);
        // The question shows the offered profile's width in dots, or 0 when the profile is not
        // found or has no width.
        const int dots = profile != nullptr ? profile->widthDots.value_or(0) : 0;
        if (AskOkCancel(session.channel,
                        FormatText(msg::kAskUseMatchedProfile, who.c_str(), offered.c_str(), dots)))
            UseProfileForRun(session, offered);
    }
    ReportOutcome(session.channel, std::string());  // the sheet's connection names the printer
    return FormatText(msg::kPrinterIdentityFormat, who.c_str());
}

std::string SerialProbeOutcome(const OperatorChannel& channel, const SerialProbeResult& result,
                               const std::string& port) {
    // A found setting gives text; every other case returns empty text, after any message.
    if (result.found)
        return FormatText(msg::kSerialProbeFoundFormat, result.found->baud,
                          FlowModeText(result.found->flowMode));
    if (result.portFailed)
        ShowExclamation(channel, result.reason);
    else if (!result.cancelled)
        ShowPlain(channel, FormatText(msg::kSerialProbeNothing, port.c_str()));
    return {};
}

std::string ModelWithProfile(const Configuration& configuration, const std::string& profile) {
    // Models are tried in configuration order and the first match wins; an empty profile matches
    // none, even a model whose Profile= is empty.
    for (const PrinterModelEntry& m : configuration.models) {
        if (!profile.empty() && (m.name == profile || m.profile == profile))
            return m.name;
    }
    return {};
}

}  // namespace stampa
