#include "cli/commands.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/command_support.h"
#include "cli/fleet.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "link/port.h"
#include "logos/stored_list.h"
#include "transfer/download_plan.h"
#include "transfer/nv_download.h"
#include "transfer/paper_width.h"
#include "transfer/printer_holder.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/download.h"
#include "workflows/download_records.h"
#include "workflows/pick.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

// One link's progress among many: it goes to the parent.
class ReportingProgress final : public JobProgress {
  public:
    explicit ReportingProgress(LinkReporter& reporter) : reporter_(reporter) {}
    void Text(const std::string& text) override {
        std::lock_guard lock(mutex_);
        status_ = text;
    }
    void Range(int, int high) override {
        std::lock_guard lock(mutex_);
        high_ = high;
    }
    void Step(int position) override {
        std::lock_guard lock(mutex_);
        if (position > 0)
            reporter_.Progress(position, high_, status_);
    }

  private:
    std::mutex mutex_;
    LinkReporter& reporter_;
    int high_ = 0;
    std::string status_;
};

// What every printer's download gave, for the records made once for all.
class Downloads {
  public:
    void Add(PrinterDownload download) {
        std::lock_guard lock(mutex_);
        all_.push_back(std::move(download));
    }
    const std::vector<PrinterDownload>& All() const { return all_; }  // once every thread ended

  private:
    std::mutex mutex_;
    std::vector<PrinterDownload> all_;
};

NvWriteCounts WritesOf(const NvPlan& plan) {
    return {plan.Defined(), plan.Unchanged(), plan.Deleted(), plan.NvWrites()};
}

// On a link's own thread, with a session of its own: connect and download.
// The checks and the question were made once for every printer; the records
// are the command's, once every printer has ended. The quiet operator keeps
// what this printer's steps say (it is asked nothing).
LinkJobResult DownloadOnOneLink(const Session& picked, const std::string& model,
                                const LinkSettings& link, const DownloadChoice& choice,
                                LinkReporter& reporter, Downloads& downloads) {
    CliOperator quiet(true, true);
    LinkJobResult result;
    Session session;
    session.channel.Operator = &quiet;
    CopyPick(picked.logos, session.logos);
    const bool connected = Connect(session, model, link) == LinkOpenResult::Opened;
    if (connected) {
        ReportingProgress progress(reporter);
        DownloadResult done = DownloadOnPrinter(session, choice, progress);
        result.ok = done.Ok();
        if (done.Ok() && done.nv) {
            result.detail =
                DownloadReport(session.logos, done);  // what this printer's NV memory was written
            result.nv = WritesOf(*done.nv);
        }
        downloads.Add({KnownRecordHolder(session), session.link.PortName, std::move(done)});
    }
    if (!result.ok) {
        NoteFailure(result, quiet, session.link);
        // Connected, then refused before a byte (over its NV capacity, say).
        result.refused = connected && quiet.SawRefusal() && !quiet.SawWarning();
    }
    result.bytes = PortBytesWritten(session.link.PortHandle);
    result.holder = KnownRecordHolder(session);
    CloseLink(session);
    return result;
}

// Every link at once: picked, checked, asked and converted once, then a
// thread per link, then the records once.
int RunFleetDownload(const DownloadOptions& o) {
    CliOperator op(o.yes);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UsePrinterRules(session.logos, o.profile, o.strictWidth, o.family);
    UseConversionOptions(session.logos, o.conversion);
    session.logos.PrinterModel = ModelOrDefault(o.model);
    UseModelPaper(session);
    if (!NvGraphicsAllowed(session.logos, o.memory, o.force)) {
        ShutDown(session);
        return kRefused;
    }
    if (!PickFiles(session, o.files) || !DownloadLimitsHold(session, o.memory) ||
        !AcceptWidths(session,
                      WiderThanPaper(session.logos, session.logos.SelectedLogos.Entries())) ||
        !AskOkCancel(TextsOf(o.memory).downloadQuestion)) {
        ShutDown(session);
        return kRefused;
    }
    for (int i = 0; i < session.logos.SelectedLogos.Count(); ++i)
        ConvertIfTrueColor(session, i);
    const DownloadChoice choice{o.memory, o.replaceAll ? NvStrategy::ReplaceAll : NvStrategy::Sync};
    const std::string model = session.logos.PrinterModel;
    Downloads downloads;
    const std::vector<LinkOutcome> outcomes =
        RunOnEveryLink(o.linkNames, o.links, [&](const LinkSettings& link, LinkReporter& r) {
            return DownloadOnOneLink(session, model, link, choice, r, downloads);
        });
    const bool all = ReportOutcomes(outcomes, o.json);
    // Printers that were not reached count too: FLASH's list and NV's list
    // are written only when every printer holds the logos.
    std::vector<PrinterDownload> printers = downloads.All();
    for (std::size_t i = printers.size(); i < outcomes.size(); ++i) {
        DownloadResult unreached;
        unreached.memory = o.memory;
        unreached.error.fault = JobFault::Refused;
        printers.push_back({{}, {}, unreached});
    }
    const bool saved = RecordFleetDownload(session, printers);
    ShutDown(session);
    // Printers that refused (over their NV capacity, say) were sent nothing:
    // refused, as one printer is; any failed exchange makes it a failure.
    const bool onlyRefused = std::all_of(outcomes.begin(), outcomes.end(),
                                         [](const LinkOutcome& o) { return o.ok || o.refused; });
    return !all ? (onlyRefused ? kRefused : kCommunicationFailure) : saved ? kDone : kRefused;
}

}  // namespace

int RunDownload(const DownloadOptions& o) {
    if (o.links.size() > 1 || o.json)  // --json: an object for the printer, as for many
        return RunFleetDownload(o);
    CliOperator op(o.yes);
    Session session;
    if (!StartWithFiles(session, o.files, o.profile, o.strictWidth, o.family))
        return kRefused;
    UseConversionOptions(session.logos, o.conversion);
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone)
        return status;
    if (!NvGraphicsAllowed(session.logos, o.memory, o.force)) {
        ShutDown(session);
        return kRefused;
    }
    ProgressBar progress;
    const OutcomeCapture outcome(session);
    StartDownload(session, {o.memory, o.replaceAll ? NvStrategy::ReplaceAll : NvStrategy::Sync},
                  progress);
    WaitForDownload(session);
    progress.Finish();
    if (Downloaded(session, o.memory)) {
        std::printf("%s\n", FormatText(CountedText(msg::kCliDownloaded,
                                                   session.logos.SelectedLogos.Count()),
                                       session.logos.SelectedLogos.Count(), TextsOf(o.memory).name,
                                       session.link.PortName.c_str())
                                .c_str());
        if (Describe(o.memory)
                .addressedByKey)  // what was written: "...; NV: 1 defined, 2 unchanged, ..."
            std::printf("%s\n", outcome.Last().c_str());
    }
    if (op.SawWarning() && !op.ToldWhere())
        ExplainLinkFailure(session.link);
    ShutDown(
        session);  // after FLASH, writes the model's stored-logo file, as the program does at exit
    return Outcome(op);
}
namespace {

class DownloadCommand final : public Command {
  public:
    DownloadCommand(CLI::App& app, SharedOptions& shared)
        : Command(app.add_subcommand(
                      "download", "Download pictures into the printer's FLASH, RAM or NV graphics"),
                  true) {
        CLI::App* c = App();
        AddLinkOption(c, shared, true,
                      "serial:COM1[:BAUD[:PARITY[:STOPBITS[:FLOW]]]], parallel:LPT1, usb:N, "
                      "driver:PRINTER, tcp:HOST[:PORT]; give it again for more printers at once");
        c->add_option("--memory", o_.memory, "flash, ram or nv (NV graphics)")
            ->transform(OneOf(kMemories))
            ->option_text("MEMORY REQUIRED")
            ->required();
        c->add_option("--model", o_.model, "Printer model (default: Stampa.ini's, or RP-820)");
        AddFamilyOption(c, o_.family);
        c->add_flag("--yes", o_.yes, "Confirm the download without asking");
        c->add_flag("--replace-all", o_.replaceAll,
                    "NV graphics: delete all of them first and define every logo, instead "
                    "of writing only what changed");
        c->add_option("--profile", o_.profile,
                      "Printer profile (see `profiles`) instead of the model's");
        c->add_flag("--strict-width", o_.strictWidth,
                    "Refuse a logo wider than the paper instead of warning");
        c->add_flag("--force", o_.force,
                    "NV graphics even where the printer's profile says it has none");
        c->add_option("files", o_.files, "Pictures (BMP, PNG, JPEG, GIF), in order")->required();
        AddConversionOptions(c, o_.conversion);
        c->add_flag("--plan", o_.plan,
                    "Say per printer what the download would define, leave and delete (NV "
                    "graphics), or send (FLASH, RAM); store and record nothing");
        c->add_flag("--json", o_.json, "One JSON object per printer on stdout, for scripts");
    }
    std::pair<std::string, std::string> ModelAndProfile() const override {
        return {o_.model, o_.profile};
    }
    int Run(const SharedOptions& shared) override {
        o_.links = shared.links;
        o_.linkNames = shared.linkTexts;
        return o_.plan ? RunDownloadPlan(o_) : RunDownload(o_);
    }

  private:
    DownloadOptions o_;
};

}  // namespace

void DeclareDownloadCommand(CLI::App& app, SharedOptions& shared, CommandList& commands) {
    commands.push_back(std::make_unique<DownloadCommand>(app, shared));
}

}  // namespace stampa::cli
