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
#include "transfer/download_job.h"
#include "transfer/nv_download.h"
#include "transfer/paper_width.h"
#include "transfer/printer_holder.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/pick.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

// The download page of one link among many: progress goes to the parent.
class ReportingPage final : public IDownloadPage {
  public:
    ReportingPage(stampa::Memory memory, bool replaceAllNv, LinkReporter& reporter)
        : memory_(memory), replaceAllNv_(replaceAllNv), reporter_(reporter) {}
    stampa::Memory Memory() const override { return memory_; }
    bool ReplaceAllNv() const override { return replaceAllNv_; }
    void SetDownloadEnabled(bool) override {}
    void SetStatusText(const std::string& text) override {
        std::lock_guard lock(mutex_);
        status_ = text;
    }
    void SetProgressRange(int, int high) override {
        std::lock_guard lock(mutex_);
        high_ = high;
    }
    void SetProgressPosition(int position) override {
        std::lock_guard lock(mutex_);
        if (position > 0)
            reporter_.Progress(position, high_, status_);
    }

  private:
    std::mutex mutex_;
    stampa::Memory memory_;
    bool replaceAllNv_;
    LinkReporter& reporter_;
    int high_ = 0;
    std::string status_;
};

// On a link's own thread, with a session of its own: connect, download, and
// leave the stored-logo file to the command.
LinkJobResult DownloadOnOneLink(const Session& picked, const std::string& model,
                                const LinkSettings& link, const DownloadOptions& o,
                                LinkReporter& reporter) {
    const stampa::Memory memory = o.memory;
    CliOperator quiet(true, true);
    LinkJobResult result;
    Session session;
    session.Operator = &quiet;
    CopyPick(picked, session);
    session.KeepNvListFile = false;
    const OutcomeCapture outcome(session);
    const bool connected = Connect(session, model, link) == LinkOpenResult::Opened;
    if (connected) {
        ReportingPage page(memory, o.replaceAll, reporter);
        StartDownload(session, page);
        WaitForDownload(session);
        result.ok = Downloaded(session, memory);
    }
    if (!result.ok) {
        NoteFailure(result, quiet, session);
        // Connected, then refused before a byte (over its NV capacity, say).
        result.refused = connected && quiet.SawRefusal() && !quiet.SawWarning();
    } else if (Describe(memory).addressedByKey) {
        result.detail = outcome.Last();  // what this printer's NV memory was written
        result.nv = session.LastNvWrites();
    }
    result.bytes = PortBytesWritten(session.PortHandle);
    result.holder = KnownRecordHolder(session);
    session.FlashDownloaded = false;  // the command writes the files, once every link succeeded
    CloseLink(session);
    return result;
}

// Every link at once: picked, asked and converted once, then a thread per link.
int RunFleetDownload(const DownloadOptions& o) {
    CliOperator op(o.yes);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UseWidthRules(session, o.profile, o.strictWidth);
    UseConversionOptions(session, o.conversion);
    session.PrinterModel = ModelOrDefault(o.model);
    UseModelPaper(session);
    if (!NvGraphicsAllowed(session, o.memory, o.force)) {
        ShutDown(session);
        return kRefused;
    }
    // Checked and asked once for every printer (each printer's own job then goes on).
    if (!PickFiles(session, o.files) || !DownloadLimitsHold(session, o.memory) ||
        !AcceptWidths(session, WiderThanPaper(session, session.SelectedLogos.Entries())) ||
        !AskOkCancel(TextsOf(o.memory).downloadQuestion)) {
        ShutDown(session);
        return kRefused;
    }
    for (int i = 0; i < session.SelectedLogos.Count(); ++i)
        ConvertIfTrueColor(session, i);
    // Each printer's job marks its FLASH unknown before its first byte; the
    // marks go once every printer has the logos and the list is written.
    const std::string model = ModelOrDefault(o.model);
    const std::vector<LinkOutcome> outcomes =
        RunOnEveryLink(o.linkNames, o.links, [&](const LinkSettings& link, LinkReporter& r) {
            return DownloadOnOneLink(session, model, link, o, r);
        });
    const bool all = ReportOutcomes(outcomes, o.json);
    bool saved = true;  // every printer has the logos, but the list file may not be written
    std::vector<std::string> okHolders;
    for (const LinkOutcome& outcome : outcomes) {
        if (outcome.ok)
            okHolders.push_back(outcome.holder);
    }
    if (all && Describe(o.memory).storedFile != nullptr) {
        CopyLogoList(session.SelectedLogos, session.FlashLogos);
        saved = SaveFlashList(session, model, okHolders);
    }
    if (Describe(o.memory).addressedByKey) {
        session.PrinterModel = model;
        saved = RecordNvFleetDownload(session, okHolders, all, o.replaceAll) && saved;
    }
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
    if (!StartWithFiles(session, o.files, o.profile, o.strictWidth))
        return kRefused;
    UseConversionOptions(session, o.conversion);
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone)
        return status;
    if (!NvGraphicsAllowed(session, o.memory, o.force)) {
        ShutDown(session);
        return kRefused;
    }
    ProgressPage page(o.memory, o.replaceAll);
    const OutcomeCapture outcome(session);
    StartDownload(session, page);
    WaitForDownload(session);
    page.Finish();
    if (Downloaded(session, o.memory)) {
        std::printf("%s\n",
                    FormatText(CountedText(msg::kCliDownloaded, session.SelectedLogos.Count()),
                               session.SelectedLogos.Count(), TextsOf(o.memory).name,
                               session.PortName.c_str())
                        .c_str());
        if (Describe(o.memory)
                .addressedByKey)  // what was written: "...; NV: 1 defined, 2 unchanged, ..."
            std::printf("%s\n", outcome.Last().c_str());
    }
    if (op.SawWarning() && !op.ToldWhere())
        ExplainLinkFailure(session);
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
