/*
 * Runs the `print` command and the density report. PrintCommand binds its options to a
 * PrintOptions, rejects bad combinations in Run, and sends --calibration to RunCalibrationPrint
 * and everything else to RunPrint. RunPrint picks one of three paths: a direct print of picture
 * files through the test print, a fleet print over several links or with --json, or a print on one
 * link of logos stored in the printer. Each path follows the same order: start a Session, apply
 * the printer rules, connect, run the job and shut down. The exit status comes from what the
 * CliOperator saw, or from the job's own result.
 */
#include "cli/commands.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/command_support.h"
#include "cli/fleet.h"
#include "cli/json_report.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "link/port.h"
#include "logos/bitmap_reader.h"
#include "pixmelt/pixmelt_binding.h"
#include "transfer/conversion_choice.h"
#include "transfer/print_job.h"
#include "transfer/test_print.h"
#include "workflows/calibration.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/memory_lists.h"
#include "workflows/preview.h"
#include "workflows/print.h"
#include "workflows/printer_answers.h"
#include "workflows/startup.h"
#include "workflows/test_print.h"

namespace stampa::cli {
namespace {

// The logos asked for by number are listed (NV: the printer is asked for its
// keys where the link reads); the missing ones are named.
bool LogosAskedForListed(Session& session, const PrintOptions& o) {
    // For a memory addressed by key (NV), the printer's key list is fetched first, so the numbers
    // asked for are matched against what the printer holds now. The fetch's own result is not
    // checked; the listing check below decides.
    if (Describe(o.memory).addressedByKey)
        RefreshPrinterNvKeys(session);
    // Both callers print nothing when this is false.
    return LogoNumbersListed(session, o.memory, o.logos);
}

// ChoiceOf maps numbers to rows using the session's current listing, so LogosAskedForListed must
// run before it. Both callers call it in that order.
PrintChoice ChoiceOf(const Session& session, const PrintOptions& o) {
    PrintChoice choice{kPrintAll, o.memory, o.scaling, o.label, o.align, {}};
    // An empty number list keeps kPrintAll, so the whole memory is printed.
    if (!o.logos.empty()) {
        choice.range = kPrintPart;
        choice.rows = RowsOfLogoNumbers(session, o.memory, o.logos);
    }
    return choice;
}

// One start-up session takes the picks and printer rules. Each link then gets its own Session and
// operator, so one printer's failure or warnings do not reach another's result.
int RunFleetPrint(const PrintOptions& o) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UsePrinterRules(session.logos, o.profile, o.strictWidth, o.family);
    const std::string model = ModelOrDefault(o.model);
    const bool all = ReportOutcomes(
        RunOnEveryLink(o.linkNames, o.links,
                       [&](const LinkSettings& link, LinkReporter&) {
                           // Each link has its own operator, so result.ok and NoteFailure read
                           // only that link's warnings and refusals.
                           CliOperator quiet(true, true);
                           LinkJobResult result;
                           Session printer;
                           printer.channel.Operator = &quiet;
                           // Each printer's session starts from the picks made in the shared
                           // start-up session.
                           CopyPick(session.logos, printer.logos);
                           if (Connect(printer, model, link) == LinkOpenResult::Opened &&
                               LogosAskedForListed(printer, o)) {
                               JobProgress quietly;
                               PrintLogos(printer, ChoiceOf(printer, o), quietly);
                               // PrintLogos's return value is not used; success means the job
                               // raised no warning or refusal.
                               result.ok = !quiet.SawWarning() && !quiet.SawRefusal();
                           }
                           // A failed connect or a failed listing reaches this point with
                           // result.ok never assigned in the branch above.
                           if (!result.ok)
                               NoteFailure(result, quiet, printer.link);
                           // The byte count is read before CloseLink, while the port handle is
                           // still open, and it is reported for failures too.
                           result.bytes = PortBytesWritten(printer.link.PortHandle);
                           CloseLink(printer);
                           return result;
                       }),
        o.json);
    ShutDown(session);
    // kCommunicationFailure is returned when ReportOutcomes does not return true, even if some
    // links printed.
    return all ? kDone : kCommunicationFailure;
}

// The picked files as a test print takes them: each 1-bit file, converted
// where it is not one. Nothing when one cannot be converted (said on stderr).
std::optional<std::vector<TestPrintLogo>> DirectLogos(const Session& session) {
    std::vector<TestPrintLogo> logos;
    for (const LogoEntry& e : session.logos.SelectedLogos.Entries()) {
        std::string path = e.path;
        // A file that is already 1-bit keeps its own path. Any other file is converted with the
        // options picked for its entry.
        if (!IsMonoBitmap(path, session.channel)) {
            const PixmeltConversion c =
                ConvertBitmap(path, ConversionFor(session.logos, e, std::nullopt));
            if (c.result != kPixmeltWritten) {
                std::fprintf(stderr, "%s\n",
                             FormatText(msg::kCliCannotConvert, e.name.c_str()).c_str());
                // One file that cannot be converted abandons the whole list, so no partial print
                // happens.
                return std::nullopt;
            }
            path = c.outputPath;
        }
        logos.push_back({e.name, path, {}});
    }
    return logos;
}

// print --direct: the files printed at once, on the first link given.
int RunDirectPrint(const PrintOptions& o) {
    CliOperator op(true);
    Session session;
    // The files given become the session's picks at start-up, under the chosen profile, width rule
    // and family.
    if (!StartWithFiles(session, o.files, o.profile, o.strictWidth, o.family))
        return kRefused;
    session.logos.NoCut = o.noCut;
    // Converted with the options given, else the model's settings.
    UseConversionOptions(session.logos, o.conversion);
    // The model is set before UseModelPaper is called.
    session.logos.PrinterModel = ModelOrDefault(o.model);
    UseModelPaper(session);
    // Conversion runs before connecting, so a bad file is refused without opening any link.
    const auto logos = DirectLogos(session);
    if (!logos) {
        ShutDown(session);
        return kRefused;
    }
    // Only the first link is used; any other links given are ignored.
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone) {
        if (o.json)
            PrintFailureJson(o.linkNames.front(), op, session.link);
        return status;
    }
    // The capture is made before the print, so its last line is the one TestPrint produced.
    const OutcomeCapture outcome(session);
    // Timing starts after connecting, so result.seconds covers the print alone.
    const auto start = std::chrono::steady_clock::now();
    const bool printed = TestPrint(session, *logos, o.scaling, o.label, o.align);
    if (o.json) {
        LinkOutcome result;
        result.link = o.linkNames.front();
        result.ok = printed;
        result.bytes = PortBytesWritten(session.link.PortHandle);
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!printed) {
            // NoteFailure fills a scratch LinkJobResult, whose message and reason are copied into
            // the outcome.
            LinkJobResult failure;
            NoteFailure(failure, op, session.link);
            result.message = failure.message;
            result.reason = failure.reason;
        }
        PrintJson(OutcomeJson(result));
    } else if (printed) {
        // Without --json, only a successful print writes to stdout.
        std::printf("%s\n", outcome.Last().c_str());
    }
    if (op.SawWarning())
        ExplainLinkFailure(session.link);
    ShutDown(session);
    // The exit status comes from the warnings and refusals the operator recorded.
    return Outcome(op);
}

}  // namespace

int RunPrint(const PrintOptions& o) {
    // --direct is checked first, so a direct print uses one link even when several are given.
    if (o.direct)
        return RunDirectPrint(o);
    // --json goes through the fleet path even with a single link, so ReportOutcomes writes all
    // JSON output.
    if (o.links.size() > 1 || o.json)
        return RunFleetPrint(o);
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UsePrinterRules(session.logos, o.profile, o.strictWidth, o.family);
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone)
        return status;
    // When the listing fails, nothing is printed, but the session is still shut down below.
    if (LogosAskedForListed(session, o)) {
        JobProgress quietly;
        PrintLogos(session, ChoiceOf(session, o), quietly);
    }
    if (op.SawWarning())
        ExplainLinkFailure(session.link);
    ShutDown(session);
    return Outcome(op);
}
// Unlike RunPrint, this path also applies the conversion options and NoCut before connecting.
int RunCalibrationPrint(const PrintOptions& o) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UsePrinterRules(session.logos, o.profile, o.strictWidth, o.family);
    UseConversionOptions(session.logos, o.conversion);
    session.logos.NoCut = o.noCut;
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone)
        return status;
    const bool printed = PrintCalibration(session);
    ShutDown(session);
    // A false from PrintCalibration gives kCommunicationFailure even when the operator saw
    // nothing.
    return printed ? Outcome(op) : kCommunicationFailure;
}

int RunDensity(const std::string& model, const std::string& tone) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    session.logos.PrinterModel = ModelOrDefault(model);
    UseModelPaper(session);
    const auto kept = ToneFromText(tone);
    // When ToneFromText gives nothing, ok stays true and only the tone the session already holds
    // is reported.
    const bool ok = !kept || KeepModelTone(session, *kept);
    if (ok)
        std::printf("%s\n", FormatText(msg::kCliDensity, session.logos.PrinterModel.c_str(),
                                       ToneText(session.logos.Tone).c_str())
                                .c_str());
    ShutDown(session);
    return ok ? kDone : kRefused;
}

namespace {

// The options are written into o_ while CLI11 parses. memory_ is kept so Run can tell whether
// --memory was given at all.
class PrintCommand final : public Command {
  public:
    PrintCommand(CLI::App& app, SharedOptions& shared)
        : Command(app.add_subcommand(
                      "print", "Print logos stored in the printer, or picture files directly"),
                  true) {
        CLI::App* c = App();
        AddLinkOption(c, shared, true);
        memory_ = c->add_option("--memory", o_.memory, "flash, ram or nv (not with --direct)")
                      ->transform(OneOf(kMemories))
                      ->option_text("MEMORY");
        c->add_flag("--direct", o_.direct,
                    "Print the FILEs themselves (GS v 0), storing nothing in the printer");
        AddConversionOptions(c, o_.conversion);
        c->add_flag("--calibration", o_.calibration,
                    "Print the density strips (a grey ramp and a picture at tones 0.70 to "
                    "1.30, numbered); keep the one that looks right with `density`");
        c->add_option("files", o_.files, "--direct: picture files, in order");
        c->add_flag("--no-cut", o_.noCut,
                    "--direct: do not feed and cut at the end (a printer without a cutter)");
        // The list stays text until Run parses it into o_.logos.
        c->add_option("--logos", logos_,
                      "all, or numbers as listed: FLASH from 1, RAM from 0, NV the keys")
            ->capture_default_str();
        c->add_option("--scale", o_.scaling, "normal, double-width, double-height, double")
            ->transform(OneOf(kScales))
            ->option_text("SCALE");
        c->add_flag("--label", o_.label, "Print \"=============== LOGO n\" above each logo");
        c->add_option("--align", o_.align,
                      "left (default), center, right: each logo across the paper")
            ->transform(OneOf(kAligns))
            ->option_text("ALIGN");
        c->add_option("--model", o_.model, "Printer model (default: Stampa.ini's, or RP-820)");
        AddFamilyOption(c, o_.family);
        c->add_option("--profile", o_.profile,
                      "Printer profile (see `profiles`) instead of the model's");
        c->add_flag("--strict-width", o_.strictWidth,
                    "Refuse a logo printed wider than the paper instead of warning");
        c->add_flag("--json", o_.json, "One JSON object per printer on stdout, for scripts");
    }
    std::pair<std::string, std::string> ModelAndProfile() const override {
        return {o_.model, o_.profile};
    }
    int Run(const SharedOptions& shared) override {
        // The links come from the shared options only at run time, because they are parsed after
        // this command is built.
        o_.links = shared.links;
        o_.linkNames = shared.linkTexts;
        // --calibration is handled before the other checks, so memory, files and --no-cut are not
        // checked for it.
        if (o_.calibration)
            return RunCalibrationPrint(o_);
        // Stored logos need their memory; a direct print needs its files.
        if (o_.direct ? o_.files.empty() : (memory_->count() == 0 || !o_.files.empty()))
            return Refuse(msg::kCliPrintNeedsMemoryOrDirect);
        if (o_.noCut && !o_.direct)
            return Refuse(msg::kCliNoCutNeedsDirect);
        // For example, "3,5" parses into o_.logos; text ParseLogoNumbers rejects ends with kUsage.
        if (!ParseLogoNumbers(logos_, o_.logos))
            return Refuse(msg::kCliBadLogoList);
        return RunPrint(o_);
    }

  private:
    // Usage errors go to stderr and return kUsage, which is separate from printer failures.
    static int Refuse(const char* why) {
        std::fprintf(stderr, "stampa-cli: %s\n", why);
        return kUsage;
    }
    PrintOptions o_;
    std::string logos_ = "all";
    CLI::Option* memory_ = nullptr;
};

}  // namespace

void DeclarePrintCommand(CLI::App& app, SharedOptions& shared, CommandList& commands) {
    // The constructor registers the subcommand with app; the list takes ownership of the command.
    commands.push_back(std::make_unique<PrintCommand>(app, shared));
}

}  // namespace stampa::cli
