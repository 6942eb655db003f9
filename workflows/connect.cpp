/*
 * Opens or switches the printer link for a session and keeps the session's state consistent with
 * the chosen model and link. Connect closes any open handle, then opens and tests the new link. On
 * success, Publish stores the handle and settings, forgets what was learned from the previous
 * printer, and reloads the logo lists and the paper settings. UseModelPaper derives paper width,
 * graphics, cutter, family, method and tone from the profile database and Stampa.ini, and both
 * BeginConfiguration and Publish call it. ReconnectIfLost asks the operator first, then reuses the
 * last settings.
 */
#include "workflows/connect.h"

#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/link_state.h"
#include "link/port.h"
#include "link/spooler/spooler_link.h"
#include "link/usb/usb_link.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "transfer/nv_rows.h"
#include "transfer/printer_holder.h"
#include "transfer/session.h"
#include "workflows/printer_answers.h"
#include "workflows/printer_profiles.h"
#include "workflows/startup.h"

namespace stampa {
namespace {

// The reason under the message box's text: the device or address, the step,
// the system's reason and what to do about it.
std::string WhyItFailed(const LinkError& error) {
    // Empty when no step failed, so the message box then shows no reason line.
    return error.step == LinkStep::None ? std::string() : DescribeLinkError(error);
}

}  // namespace

namespace {

// stampa-cli's --profile auto: the profile the printer's identity names, or
// the model's own (said) where it names none.
void TakeTheProfileThePrinterNames(Session& session) {
    // IdentifyPrinter fills known.Identity, which is dereferenced on the next line.
    IdentifyPrinter(session);
    const ProfileDatabase profiles = ProgramProfiles();
    const PrinterProfile* matched = MatchProfile(profiles, *session.known.Identity);
    // With no match the profile is cleared, so UseModelPaper then falls back to the model's own
    // settings.
    session.logos.PaperProfile = matched != nullptr ? matched->id : std::string();
    if (matched == nullptr)
        ShowPlain(session.channel, msg::kCliNoProfileMatched);
}

void Publish(Session& session, const std::string& model, const LinkSettings& settings,
             PortHandleValue handle) {
    // The model and any auto profile are settled before UseModelPaper, because it reads both
    // PrinterModel and PaperProfile.
    session.link.PortHandle = handle;
    session.ConnectedLink = settings;
    session.link.PortKind = settings.kind;
    session.link.PortConfigured = true;
    session.known.Identity.reset();  // asked again where the page or the command wants it
    session.logos.PrinterModel = model;
    session.link.PortName = LinkPortName(settings);
    if (session.logos.PaperProfile == kAutoProfile)
        TakeTheProfileThePrinterNames(session);
    UseModelPaper(session);
    session.link.PortBaudRate = settings.kind == kSerialLink ? settings.baud : 0;
    // The known holder is tried first, and the printer is asked only when the list is still
    // unknown.
    ReloadStoredFlashLogos(session.logos, KnownRecordHolder(session));
    if (session.logos.StoredFlashUnknown)  // marked for some printer: is it this one?
        ReloadStoredFlashLogos(session.logos, AskRecordHolder(session));
    ReloadNvLogos(session.logos);
    // Download flags and NV knowledge belong to the previous link and are reset for the new one.
    session.RamDownloaded = false;
    session.NvDownloaded = false;
    session.known.NvCapacityTotal = -1;  // another printer, perhaps: ask again
    session.known.NvCapacityFree = -1;
    session.known.SetPrinterNvKeys(std::nullopt);
    session.FlashDownloaded = false;
}

}  // namespace

// Only the RP-810 lacks the USB and driver links.
bool ModelHasUsbAndDriverLinks(const std::string& model) {
    return model != "RP-810";
}

// The default model comes from Stampa.ini; the serial port name is only stored, and no link is
// opened here.
Configuration BeginConfiguration(Session& session, const std::string& serialPort) {
    Configuration configuration = ReadWorkingConfiguration(session.logos.StartDirectory);
    session.logos.PrinterModel = configuration.DefaultModel();
    UseModelPaper(session);
    session.link.PortName = serialPort;
    return configuration;
}

void UseModelPaper(Session& session) {
    const ProfileDatabase profiles = ProgramProfiles();
    // A profile database error is shown, and reading still goes on.
    if (!profiles.error.empty())
        ShowPlain(session.channel, profiles.error);  // the checks are skipped, nothing else
    const Configuration configuration = ReadWorkingConfiguration(session.logos.StartDirectory);
    const ModelPaper paper = PaperOfModel(profiles, configuration, session.logos.PrinterModel,
                                          session.logos.PaperProfile);
    // 0 stands for unknown dots, which later consumers treat as 384.
    session.logos.PaperDots = paper.dots.value_or(0);
    session.logos.PrinterNvGraphics = paper.graphics;
    session.logos.PrinterCuts = paper.cutter;
    // stampa-cli's --family wins over Stampa.ini's Family=.
    session.logos.Family = session.logos.CommandFamily.value_or(paper.family);
    if (!paper.familyRefused.empty())
        ShowPlain(session.channel, FormatText(msg::kUnknownFamily, paper.familyRefused.c_str()));
    const ModelConversion conversion = configuration.ConversionOf(session.logos.PrinterModel);
    // kNoMethodSetting when neither the model nor [Common] names a known method.
    session.logos.MethodSetting = conversion.method.value_or(kNoMethodSetting);
    session.logos.Tone = conversion.tone;
}

std::vector<std::string> ChooseDriverLink(const OperatorChannel& channel,
                                          const std::string& baseDriverName) {
    bool asked = false;
    // No message appears when the query was not made (asked false), even with an empty list.
    std::vector<std::string> printers = QualifyingPrinters(baseDriverName, &asked);
    if (printers.empty() && asked) {
        ShowPlain(channel, msg::kNoDriverFound);
    }
    return printers;
}

std::vector<int> ChooseUsbLink() {
    return UsbProbeDevices();
}

// Lost means the session was configured, holds the settings it connected with, and its handle is
// no longer open.
bool LinkLost(const Session& session) {
    return session.link.PortConfigured && session.ConnectedLink &&
           !PortOpen(session.link.PortHandle);
}

bool ReconnectIfLost(Session& session) {
    if (!LinkLost(session))
        return true;
    if (!AskOkCancel(session.channel, msg::kAskReconnect))
        return false;
    // Copied, because Connect takes the settings by reference and Publish rewrites ConnectedLink.
    const LinkSettings settings = *session.ConnectedLink;
    return Connect(session, session.logos.PrinterModel, settings) == LinkOpenResult::Opened;
}

LinkOpenResult Connect(Session& session, const std::string& model, const LinkSettings& settings) {
    if (!session.DownloadIdle) {  // the worker is writing to the open link
        ShowPlain(session.channel, msg::kDownloadRunning);
        return LinkOpenResult::NotNow;
    }
    if (settings.kind == kNoLink) {
        ShowExclamation(session.channel, msg::kNoLinkChosen);
        return LinkOpenResult::NoLinkChosen;
    }
    // Saves the flash list under the old model before Publish changes PrinterModel.
    if (session.FlashDownloaded && !session.logos.PrinterModel.empty())
        SaveFlashList(session, session.logos.PrinterModel);  // under the old model
    if (session.link.PortHandle != kNoHandle) {
        PortClose(session.link.PortHandle);
        session.link.PortHandle = kNoHandle;
    }
    session.link.PortKind = settings.kind;  // the link tried, before it opens: a failed
                                            // parallel open is undone by its kind
    LinkSettings opened = settings;
    opened.timings = session.link.timings;  // the session's waits
    opened.parallel = session.link.parallel;
    const LinkOpenOutcome outcome = OpenAndTestLink(opened, session.link.PrintDocInfo);
    // OpenFailure is overwritten on every attempt, success included.
    session.link.OpenFailure = outcome.error;
    switch (outcome.result) {
        case LinkOpenResult::Opened:
            Publish(session, model, settings, outcome.handle);
            ReportOutcome(session.channel, FormatText(msg::kConnectedFormat, model.c_str(),
                                                      session.link.PortName.c_str()));
            break;
        case LinkOpenResult::DriverNotOpened:
            ShowExclamation(session.channel, msg::kDriverNotOpened, WhyItFailed(outcome.error));
            ReportOutcome(session.channel, msg::kOutcomeFailed);
            break;
        // A refused document shows nothing here and leaves PortConfigured as it was.
        case LinkOpenResult::DocumentRefused:
            break;
        // Any other failure clears PortConfigured, while PortKind keeps the kind that was tried.
        default:
            ShowExclamation(session.channel, msg::kConnectionFailed, WhyItFailed(outcome.error));
            ReportOutcome(session.channel, msg::kOutcomeFailed);
            session.link.PortConfigured = false;
            break;
    }
    return outcome.result;
}

}  // namespace stampa
