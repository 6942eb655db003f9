/*
 * Puts questions to the printer over the session's open link, and keeps or formats the answers.
 * Every question first goes through CanAskPrinter; a refusal there gives an empty line, CannotRead
 * or a default identity, without touching the port. Answers are kept in session.known: the NV
 * capacity, the NV keys with the logo names recorded for this model and holder, and the printer's
 * identity. ProfileToOffer matches that identity against the program's profiles, so
 * UseProfileForRun can switch the paper checks for the rest of the run.
 */
#include "workflows/printer_answers.h"

#include "transfer/printer_holder.h"

#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "link/link_state.h"
#include "link/port.h"
#include "transfer/nv_rows.h"
#include "transfer/session.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/printer_profiles.h"

namespace stampa {

bool CanAskPrinter(const Session& session) {
    // Short-circuits, so the port is asked only once the session flags and the family's command
    // set allow questions.
    return session.link.PortConfigured && session.DownloadIdle &&
           CommandsOf(session.logos.Family).escPosQuestions && PortCanRead(session.link.PortHandle);
}

// What the status says: its causes, or "正常" when there are none.
std::string StatusCauses(const PrinterStatus& status) {
    std::string causes;
    const auto add = [&causes](bool applies, const char* text) {
        if (!applies)
            return;
        if (!causes.empty())
            causes += Localize(msg::kStatusSeparator);
        causes += Localize(text);
    };
    add(status.paperEnd, msg::kStatusPaperEnd);
    // Paper end already covers near end, so when both are set only the paper-end text appears.
    add(status.paperNearEnd && !status.paperEnd, msg::kStatusPaperNearEnd);
    add(status.coverOpen, msg::kStatusCoverOpen);
    add(status.offline, msg::kStatusOffline);
    // Causes keep a fixed order (paper end, near end, cover, offline) and are joined by the
    // localized separator.
    return causes.empty() ? Localize(msg::kStatusNormal) : causes;
}

std::string StatusLineOf(const PrinterStatus& status) {
    return FormatText(msg::kPrinterStatusFormat, StatusCauses(status).c_str());
}

std::string PrinterStatusLine(const Session& session) {
    if (!CanAskPrinter(session)) {
        return {};
    }
    PrinterStatus status;
    switch (QueryStatus(session.link.PortHandle, status)) {
        case QueryResult::Answered:  // says which link answered: the open one
            // Without a port name, the line has no link part.
            return session.link.PortName.empty()
                       ? StatusLineOf(status)
                       : FormatText(msg::kPrinterStatusOnFormat, session.link.PortName.c_str(),
                                    StatusCauses(status).c_str());
        case QueryResult::Garbled:
            return Localize(msg::kPrinterAnswerGarbled);
        // Every result other than Answered and Garbled reads as a silent printer.
        default:
            return Localize(msg::kPrinterSilent);
    }
}

QueryResult RefreshNvCapacity(Session& session) {
    if (!CanAskPrinter(session)) {
        return QueryResult::CannotRead;
    }
    long long total = 0;
    long long free = 0;
    // Free space is asked only after the total was answered. The session keeps both values or
    // neither, so a half answer never mixes with earlier values; the result returned is that of
    // the last question asked.
    QueryResult result = QueryNvCapacity(session.link.PortHandle, false, total);
    if (result == QueryResult::Answered) {
        result = QueryNvCapacity(session.link.PortHandle, true, free);
    }
    if (result == QueryResult::Answered) {
        session.known.NvCapacityTotal = total;
        session.known.NvCapacityFree = free;
    }
    return result;
}

QueryResult RefreshPrinterNvKeys(Session& session) {
    if (!CanAskPrinter(session)) {
        return QueryResult::CannotRead;
    }
    std::vector<std::string> keys;
    const QueryResult result = QueryNvKeys(session.link.PortHandle, keys);
    if (result == QueryResult::Answered) {
        session.known.SetPrinterNvKeys(std::move(keys));
        // Named from what was sent to this printer, not to another of the model.
        session.known.SetPrinterNvLogos(
            session.logos.PrinterModel.empty()
                ? std::map<std::string, NvSentLogo>{}
                : LoadNvSent(session.logos.StartDirectory, session.logos.PrinterModel)
                      .LogosOf(AskRecordHolder(session)));
    } else {
        // Forgetting the keys leaves the NV logo names as they were.
        session.known.SetPrinterNvKeys(std::nullopt);
    }
    return result;
}

void IdentifyPrinter(Session& session) {
    // When the printer cannot be asked, any earlier identity is replaced by a default one.
    session.known.Identity =
        CanAskPrinter(session) ? AskIdentity(session.link.PortHandle) : PrinterIdentity{};
}

std::string ProfileToOffer(const Session& session) {
    if (!session.known.Identity)
        return {};
    const ProfileDatabase profiles = ProgramProfiles();
    const PrinterProfile* matched = MatchProfile(profiles, *session.known.Identity);
    if (matched == nullptr)
        return {};
    const ModelPaper paper =
        PaperOfModel(profiles, ReadWorkingConfiguration(session.logos.StartDirectory),
                     session.logos.PrinterModel, session.logos.PaperProfile);
    // Nothing is offered when the model's paper already comes from the matched profile.
    return paper.profile == matched->id ? std::string() : matched->id;
}

void UseProfileForRun(Session& session, const std::string& id) {
    // The id is stored first, so that UseModelPaper, which is given only the session, works from
    // it.
    session.logos.PaperProfile = id;
    UseModelPaper(session);
}

}  // namespace stampa
