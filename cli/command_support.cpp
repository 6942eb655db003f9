/*
 * Helpers the stampa-cli commands share around a Session: starting it on picture files, connecting
 * it, turning results into exit statuses, and reporting each link's outcome as a text line or a
 * JSON object. Callers run StartWithFiles (or StartUp), then the printer rules, then
 * ConnectOrShutDown. On failure, StartWithFiles and ConnectOrShutDown shut the session down
 * themselves, so the caller just returns their status. CheckModelAndProfile runs before any of
 * this and also reports problems found in the configuration file.
 */
#include "cli/command_support.h"

#include <cstdio>

#include "cli/commands.h"
#include "cli/json_report.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "link/link_error.h"
#include "link/link_state.h"
#include "link/port.h"
#include "logos/model_name.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/pick.h"
#include "workflows/printer_profiles.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

// The connect workflow has told the operator why it failed; this is the exit status.
int ConnectStatus(LinkOpenResult result) {
    // Only Opened counts as success. No chosen link is a usage error. A refused document prints
    // its own line first. Every result, refused or other, then gets kCommunicationFailure.
    switch (result) {
        case LinkOpenResult::Opened:
            return kDone;
        case LinkOpenResult::NoLinkChosen:
            return kUsage;
        case LinkOpenResult::DocumentRefused:
            std::fprintf(stderr, "%s\n", msg::kCliDocumentRefused);
            return kCommunicationFailure;
        default:
            return kCommunicationFailure;
    }
}

// The nearest names are joined with commas, so {"A", "B"} becomes "A, B". With no near name, the
// no-near-name hint takes its place after the formatted unknown value, all on one stderr line.
void ExplainUnknownName(const char* format, const UnknownName& unknown) {
    std::string nearest;
    for (const std::string& name : unknown.nearest)
        nearest += (nearest.empty() ? "" : ", ") + name;
    const std::string hint = nearest.empty() ? std::string(msg::kCliNoNearName)
                                             : FormatText(msg::kCliNearestNames, nearest.c_str());
    std::fprintf(stderr, "stampa-cli: %s%s\n", FormatText(format, unknown.value.c_str()).c_str(),
                 hint.c_str());
}

}  // namespace

bool PickFiles(Session& session, const std::vector<std::string>& files) {
    const PickOutcome outcome = PickLogos(session, files);
    for (const std::string& file : outcome.refused) {
        std::fprintf(stderr, "%s\n", FormatText(msg::kCliRefusedFile, file.c_str()).c_str());
    }
    // Any dropped file fails the pick just as a refused one does, so a command never goes on with
    // fewer files than it was given.
    if (outcome.dropped > 0) {
        std::fprintf(stderr, "%s\n", Localize(msg::kFlashHolds255));
    }
    return outcome.refused.empty() && outcome.dropped == 0;
}

void ExplainLinkFailure(const LinkState& link) {
    const LinkError error = LastLinkError(link);
    // A step of None means the link recorded no failing step, so nothing is added to what was
    // already shown.
    if (error.step != LinkStep::None) {
        std::fprintf(stderr, "%s\n", DescribeLinkError(error).c_str());
    }
}

bool Downloaded(const Session& session, stampa::Memory memory) {
    // Describe(memory).downloaded is a pointer to a Session member, applied with .*, so each
    // memory reads its own download mark.
    return session.*Describe(memory).downloaded;
}
int Outcome(const CliOperator& op) {
    // A warning outranks everything and gives kCommunicationFailure. Next, a refusal or a
    // cancelled question gives kRefused. Otherwise the result is kDone.
    if (op.SawWarning())
        return kCommunicationFailure;
    return (op.SawRefusal() || op.AnsweredCancel()) ? kRefused : kDone;
}

void UsePrinterRules(LogoStore& logos, const std::string& profile, bool strict,
                     std::optional<PrinterFamily> family) {
    logos.PaperProfile = profile;
    logos.StrictWidth = strict;
    logos.CommandFamily = family;
}

void UseConversionOptions(LogoStore& logos, const ConversionOptions& options) {
    logos.CommandMethod = options.method;
    logos.CommandTone = options.tone;
}

bool StartWithFiles(Session& session, const std::vector<std::string>& files,
                    const std::string& profile, bool strictWidth,
                    std::optional<PrinterFamily> family) {
    // If StartUp fails there is nothing to shut down. Once it has succeeded, a failed pick shuts
    // the session down, so every false return leaves no started session behind.
    if (!StartUp(session))
        return false;
    UsePrinterRules(session.logos, profile, strictWidth, family);
    if (!PickFiles(session, files)) {
        ShutDown(session);
        return false;
    }
    return true;
}

bool NvGraphicsAllowed(const LogoStore& logos, stampa::Memory memory, bool force) {
    // Only memory addressed by key is checked. It is refused only when PrinterNvGraphics compares
    // equal to false and force was not given.
    if (!Describe(memory).addressedByKey || logos.PrinterNvGraphics != false || force)
        return true;
    std::fprintf(stderr, "stampa-cli: %s%s\n", Localize(msg::kNoNvGraphicsOnModel),
                 msg::kCliForceNv);
    return false;
}

int ConnectOrShutDown(Session& session, const std::string& model, const LinkSettings& link) {
    const int status = ConnectStatus(Connect(session, ModelOrDefault(model), link));
    // The link's own explanation is added only for a communication failure; a usage status has no
    // link to explain. Any status other than kDone shuts the session down.
    if (status == kCommunicationFailure)
        ExplainLinkFailure(session.link);
    if (status != kDone)
        ShutDown(session);
    return status;
}
OutcomeCapture::OutcomeCapture(Session& session) : session_(session) {
    // The callback captures this, so the capture must outlive every report it can receive. The
    // mutex is there because reports can also come from the download worker.
    session.channel.Outcome = [this](const std::string& text) {
        std::lock_guard lock(mutex_);
        last_ = text;
    };
}

OutcomeCapture::~OutcomeCapture() {
    // Clearing the callback stops the session from calling into a capture that no longer exists.
    session_.channel.Outcome = {};
}

std::string OutcomeCapture::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void NoteFailure(LinkJobResult& result, const CliOperator& op, const LinkState& link) {
    result.message = op.LastMessage();
    const LinkError error = LastLinkError(link);
    if (error.step != LinkStep::None)
        result.reason = DescribeLinkError(error);
    // For example, message "No answer" with reason "timeout" gives "No answer (timeout)". Without
    // a reason, detail is just the message.
    result.detail = result.message + (result.reason.empty() ? "" : " (" + result.reason + ")");
}

void PrintFailureJson(const std::string& link, const CliOperator& op, const LinkState& state,
                      const std::string& message) {
    LinkJobResult failure;
    NoteFailure(failure, op, state);
    LinkOutcome o;
    o.link = link;
    // A message passed in by the caller replaces the operator's last message; the link's reason is
    // kept either way.
    o.message = message.empty() ? failure.message : message;
    o.reason = failure.reason;
    PrintJson(OutcomeJson(o));
}

bool ReportOutcomes(const std::vector<LinkOutcome>& outcomes, bool json) {
    bool all = true;
    for (const LinkOutcome& outcome : outcomes) {
        if (json)
            PrintJson(OutcomeJson(outcome));
        else
            std::printf("%s\n", OutcomeLine(outcome).c_str());
        // Every outcome is printed even after one has failed; all only records whether any link
        // was not ok.
        all = all && outcome.ok;
    }
    return all;
}
int CheckModelAndProfile(const std::string& model, const std::string& profile) {
    // Problems in the configuration file are only printed. They never change the status returned.
    const Configuration configuration = ReadWorkingConfiguration({});
    if (!configuration.fileRefusal.empty())
        std::fprintf(stderr, "stampa-cli: %s\n", configuration.fileRefusal.c_str());
    for (const std::string& refused : configuration.refusedNames)
        std::fprintf(stderr, "stampa-cli: %s\n",
                     FormatText(msg::kRefusedModelNamesInConfig, refused.c_str()).c_str());
    // With neither name given, nothing is left to check past the configuration.
    if (model.empty() && profile.empty())
        return kDone;
    if (!model.empty() && !ValidModelName(model)) {
        std::fprintf(stderr, "stampa-cli: %s\n",
                     FormatText(msg::kCliModelNotAName, model.c_str()).c_str());
        return kUsage;
    }
    // The profile is checked before the model, so when both are unknown only the profile is named.
    const ProfileDatabase profiles = ProgramProfiles();
    if (const auto unknown = UnknownProfile(profiles, profile)) {
        ExplainUnknownName(msg::kCliUnknownProfile, *unknown);
        return kUsage;
    }
    if (const auto unknown = UnknownModel(profiles, configuration, model)) {
        ExplainUnknownName(msg::kCliUnknownModel, *unknown);
        return kUsage;
    }
    return kDone;
}

}  // namespace stampa::cli
