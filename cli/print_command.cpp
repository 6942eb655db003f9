#include "cli/commands.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "cli/cli_io.h"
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
#include "workflows/printer_answers.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

// The logos asked for by number are listed (NV: the printer is asked for its
// keys where the link reads); the missing ones are named.
bool LogosAskedForListed(Session& session, const PrintOptions& o) {
    if (Describe(o.memory).addressedByKey)
        RefreshPrinterNvKeys(session);
    return LogoNumbersListed(session, o.memory, o.logos);
}

PrintChoices ChoicesOf(const Session& session, const PrintOptions& o) {
    PrintChoices page;
    page.memory = o.memory;
    page.scaling = o.scaling;
    page.label = o.label;
    page.align = o.align;
    if (!o.logos.empty()) {
        page.range = kPrintPart;
        page.rows = RowsOfLogoNumbers(session, o.memory, o.logos);
    }
    return page;
}

int RunFleetPrint(const PrintOptions& o) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UseWidthRules(session, o.profile, o.strictWidth);
    const std::string model = ModelOrDefault(o.model);
    const bool all = ReportOutcomes(
        RunOnEveryLink(o.linkNames, o.links,
                       [&](const LinkSettings& link, LinkReporter&) {
                           CliOperator quiet(true, true);
                           LinkJobResult result;
                           Session printer;
                           printer.Operator = &quiet;
                           CopyPick(session, printer);
                           if (Connect(printer, model, link) == LinkOpenResult::Opened &&
                               LogosAskedForListed(printer, o)) {
                               PrintChoices page = ChoicesOf(printer, o);
                               PrintLogos(printer, page);
                               result.ok = !quiet.SawWarning() && !quiet.SawRefusal();
                           }
                           if (!result.ok)
                               NoteFailure(result, quiet, printer);
                           result.bytes = PortBytesWritten(printer.PortHandle);
                           CloseLink(printer);
                           return result;
                       }),
        o.json);
    ShutDown(session);
    return all ? kDone : kCommunicationFailure;
}

// The picked files as a test print takes them: each 1-bit file, converted
// where it is not one. Nothing when one cannot be converted (said on stderr).
std::optional<std::vector<TestPrintLogo>> DirectLogos(const Session& session) {
    std::vector<TestPrintLogo> logos;
    for (const LogoEntry& e : session.SelectedLogos.Entries()) {
        std::string path = e.path;
        if (!IsMonoBitmap(path, session)) {
            const PixmeltConversion c =
                ConvertBitmap(path, ConversionFor(session, e, std::nullopt));
            if (c.result != kPixmeltWritten) {
                std::fprintf(stderr, "%s\n",
                             FormatText(msg::kCliCannotConvert, e.name.c_str()).c_str());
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
    if (!StartWithFiles(session, o.files, o.profile, o.strictWidth))
        return kRefused;
    session.NoCut = o.noCut;
    // Converted with the options given, else the model's settings.
    UseConversionOptions(session, o.conversion);
    session.PrinterModel = ModelOrDefault(o.model);
    UseModelPaper(session);
    const auto logos = DirectLogos(session);
    if (!logos) {
        ShutDown(session);
        return kRefused;
    }
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone) {
        if (o.json)
            PrintFailureJson(o.linkNames.front(), op, session);
        return status;
    }
    const OutcomeCapture outcome(session);
    const auto start = std::chrono::steady_clock::now();
    const bool printed = TestPrint(session, *logos, o.scaling, o.label, o.align);
    if (o.json) {
        LinkOutcome result;
        result.link = o.linkNames.front();
        result.ok = printed;
        result.bytes = PortBytesWritten(session.PortHandle);
        result.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!printed) {
            LinkJobResult failure;
            NoteFailure(failure, op, session);
            result.message = failure.message;
            result.reason = failure.reason;
        }
        PrintJson(OutcomeJson(result));
    } else if (printed) {
        std::printf("%s\n", outcome.Last().c_str());
    }
    if (op.SawWarning())
        ExplainLinkFailure(session);
    ShutDown(session);
    return Outcome(op);
}

}  // namespace

int RunPrint(const PrintOptions& o) {
    if (o.direct)
        return RunDirectPrint(o);
    if (o.links.size() > 1 || o.json)
        return RunFleetPrint(o);
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UseWidthRules(session, o.profile, o.strictWidth);
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone)
        return status;
    if (LogosAskedForListed(session, o)) {
        PrintChoices page = ChoicesOf(session, o);
        PrintLogos(session, page);
    }
    if (op.SawWarning())
        ExplainLinkFailure(session);
    ShutDown(session);
    return Outcome(op);
}
int RunCalibrationPrint(const PrintOptions& o) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    UseWidthRules(session, o.profile, o.strictWidth);
    UseConversionOptions(session, o.conversion);
    session.NoCut = o.noCut;
    if (const int status = ConnectOrShutDown(session, o.model, o.links.front()); status != kDone)
        return status;
    const bool printed = PrintCalibration(session);
    ShutDown(session);
    return printed ? Outcome(op) : kCommunicationFailure;
}

int RunDensity(const std::string& model, const std::string& tone) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    session.PrinterModel = ModelOrDefault(model);
    UseModelPaper(session);
    const auto kept = ToneFromText(tone);
    const bool ok = !kept || KeepModelTone(session, *kept);
    if (ok)
        std::printf("%s\n", FormatText(msg::kCliDensity, session.PrinterModel.c_str(),
                                       ToneText(session.Tone).c_str())
                                .c_str());
    ShutDown(session);
    return ok ? kDone : kRefused;
}

}  // namespace stampa::cli
