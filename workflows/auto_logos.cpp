/*
 * Carries out one automatic-logo change from start to finish. It refuses the change when no port
 * is set, a download is running, NV memory is not offered or the keys are not held. It then reads
 * the printer's current settings and builds commands only for the parts that differ. Those
 * commands are sent inside a spooler document, and the setting is read back and checked. The
 * result holds the view read back and the number of commands sent. ok becomes true only when
 * nothing needed sending or the printer took the change; every early return leaves ok false and
 * records nothing.
 */
#include "workflows/auto_logos.h"

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "transfer/job_failure.h"
#include "transfer/spooler_document.h"
#include "workflows/memory_lists.h"

namespace stampa {

AutoLogoResult ChangeAutoLogos(Session& session, const AutoLogoChange& change) {
    AutoLogoResult result;
    if (!session.link.PortConfigured) {
        ShowInformation(session.channel, msg::kSetPortFirst);
        return result;
    }
    if (!session.DownloadIdle) {
        ShowPlain(session.channel, msg::kDownloadRunning);
        return result;
    }
    if (!MemoryOffered(session, kNvMemory))  // automatic logos are NV graphics
        return result;
    if (!AutoLogoKeysHeld(session, change))
        return result;
    // The flag tells LearnAutoLogos whether the power-on setting is part of this change, so it is
    // asked only when it is.
    const AutoLogoView before = LearnAutoLogos(session, change.atPowerOn.has_value());
    if (AutoLogoAskingFailed(session, before))
        return result;
    const std::vector<Bytes> commands = AutoLogoCommands(change, before);
    // No commands means the printer already holds every requested part: the result is ok, nvWrites
    // stays 0 and after is the view read before.
    if (commands.empty()) {
        ReportOutcome(session.channel, Localize(msg::kAutoLogoUnchanged));
        result.ok = true;
        result.after = before;
        return result;
    }
    const PortHandleValue handle = session.link.PortHandle;
    JobError error;
    // The lambda's return tells the spooler document whether the job succeeded; error is captured
    // by reference so the fault can be checked after the document closes.
    SendInSpoolerDocument(handle, session.link.PrintDocInfo, [&] {
        error = RunAutoLogoChange(handle, commands);
        return error.fault == JobFault::None;
    });
    if (error.fault != JobFault::None) {
        ShowJobFailure(session.channel, msg::kCommunicationFailed, error);
        return result;
    }
    // One count per command sent, e.g. 2 when only top and bottom differed.
    result.nvWrites = static_cast<int>(commands.size());
    result.after = LearnAutoLogos(session, change.atPowerOn.has_value());
    // A printer that dropped the link after the writes, or answers what
    // cannot be understood, may not have taken them: nothing is recorded.
    if (AutoLogoAskingFailed(session, result.after))
        return result;
    // The warning quotes the top and bottom the printer reports now, so the operator sees what it
    // actually holds.
    if (!AutoLogoChangeTaken(change, result.after)) {
        ShowWarning(
            session.channel,
            FormatText(msg::kAutoLogoNotTaken, AutoLogoText(result.after.known.top, true).c_str(),
                       AutoLogoText(result.after.known.bottom, true).c_str()));
        ReportOutcome(session.channel, msg::kOutcomeFailed);
        return result;
    }
    // The change is recorded only once the read-back was understood and accepted, never before the
    // writes are checked.
    RecordAutoLogoChange(session, change);
    // What the printer could not tell is what was sent.
    if (change.top && !result.after.topConfirmed)
        result.after.known.top = change.top;
    if (change.bottom && !result.after.bottomConfirmed)
        result.after.known.bottom = change.bottom;
    if (change.atPowerOn && !result.after.powerOnConfirmed)
        result.after.known.atPowerOn = change.atPowerOn;
    result.ok = true;
    // CountedText picks the message form for the count, which is then formatted with the same
    // nvWrites.
    ReportOutcome(session.channel, FormatText(CountedText(msg::kAutoLogoSetFormat, result.nvWrites),
                                              result.nvWrites));
    return result;
}

}  // namespace stampa
