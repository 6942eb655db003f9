// stampa-cli discover: printers found on the network (--scan) or the settings
// of a serial printer found by probing (--serial).
#include <cstdio>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/commands.h"
#include "cli/json_report.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "link/link_open.h"
#include "link/network/network_link.h"
#include "transfer/printer_scan.h"
#include "transfer/serial_probe.h"
#include "workflows/printer_profiles.h"

namespace stampa::cli {
namespace {

// paperEnd wins over paperNearEnd; when neither is set the text is ok.
const char* PaperText(const PrinterStatus& s) {
    return s.paperEnd ? "end" : (s.paperNearEnd ? "near-end" : "ok");
}

// Empty identity texts and an unmatched profile become JSON null, as do online and paper when the
// status is unknown, so every object carries the same seven keys.
Json FoundJson(const FoundPrinter& p, const std::string& link, const PrinterProfile* profile) {
    const auto field = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
    return {{"link", link},
            {"maker", field(p.identity.maker)},
            {"model", field(p.identity.model)},
            {"firmware", field(p.identity.firmware)},
            {"profile", profile != nullptr ? Json(profile->id) : Json()},
            {"online", p.statusKnown ? Json(!p.status.offline) : Json()},
            {"paper", p.statusKnown ? Json(PaperText(p.status)) : Json()}};
}

}  // namespace

int RunDiscoverNetwork(const DiscoverOptions& o) {
    std::string error;
    // A range that ScanAddresses rejects is a usage error carrying its message, not a
    // communication failure.
    const auto addresses = ScanAddresses(o.range, error);
    if (!addresses) {
        std::fprintf(stderr, "stampa-cli: %s\n", error.c_str());
        return kUsage;
    }
    const ProfileDatabase profiles = ProgramProfiles();
    // Progress is written as done/total after a carriage return, only to a terminal and never with
    // --json, so stdout holds only results.
    const std::vector<FoundPrinter> found =
        ScanForPrinters(*addresses, o.port, [&o](int done, int total) {
            if (!o.json && StderrIsTerminal())
                std::fprintf(stderr, "\r%d/%d", done, total);
        });
    // The newline ends the progress line before any result or summary.
    if (!o.json && StderrIsTerminal())
        std::fprintf(stderr, "\n");
    for (const FoundPrinter& p : found) {
        const std::string link = "tcp:" + NetworkPortName(p.host, p.port);
        const PrinterProfile* profile = MatchProfile(profiles, p.identity);
        if (o.json) {
            PrintJson(FoundJson(p, link, profile));
            continue;
        }
        // A missing maker or model prints as ?, an unmatched profile as -, and an unknown status
        // as ? in both the online and paper columns.
        const auto shown = [](const std::string& text) { return text.empty() ? "?" : text; };
        std::printf("%s  %s  %s  %s  %s  paper %s\n", link.c_str(), shown(p.identity.maker).c_str(),
                    shown(p.identity.model).c_str(), profile != nullptr ? profile->id.c_str() : "-",
                    !p.statusKnown ? "?" : (p.status.offline ? "offline" : "online"),
                    p.statusKnown ? PaperText(p.status) : "?");
    }
    // The found-of-scanned summary goes to stderr even with --json, keeping stdout to one entry
    // per printer.
    std::fprintf(stderr, "stampa-cli: %s\n",
                 FormatText(msg::kCliPrintersFound, static_cast<int>(found.size()),
                            static_cast<int>(addresses->size()))
                     .c_str());
    return kDone;
}

int RunDiscoverSerial(const DiscoverOptions& o) {
    // The callback always returns true.
    const SerialProbeResult r = ProbeSerialSettings(o.serialPort, [&o](int done, int total) {
        if (!o.json && StderrIsTerminal())
            std::fprintf(stderr, "\r%d/%d", done, total);
        return true;
    });
    if (!o.json && StderrIsTerminal())
        std::fprintf(stderr, "\n");
    // Both failure kinds exit with kCommunicationFailure; only the not-found case also writes a
    // JSON object.
    if (r.portFailed) {
        std::fprintf(stderr, "stampa-cli: %s\n", r.reason.c_str());
        return kCommunicationFailure;
    }
    if (!r.found) {
        std::fprintf(stderr, "stampa-cli: %s\n",
                     FormatText(msg::kSerialProbeNothing, o.serialPort.c_str()).c_str());
        if (o.json)
            PrintJson({{"port", o.serialPort}, {"found", false}});
        return kCommunicationFailure;
    }
    // Without --json only this link text is printed on stdout.
    const std::string link = SerialLinkText(o.serialPort, *r.found);
    if (o.json)
        PrintJson({{"port", o.serialPort},
                   {"found", true},
                   {"link", link},
                   {"baud", r.found->baud},
                   {"flow", FlowModeText(r.found->flowMode)},
                   {"modelId", r.modelId}});
    else
        std::printf("%s\n", link.c_str());
    return kDone;
}

namespace {

class DiscoverCommand final : public Command {
  public:
    explicit DiscoverCommand(CLI::App& app)
        : Command(app.add_subcommand(
              "discover",
              "Find printers: on the network (--scan) or a serial printer's settings")) {
        CLI::App* c = App();
        // scan is kept so that --serial can exclude it; CLI11 then rejects the two given together.
        auto* scan = c->add_option(
            "--scan", o_.range,
            "IPv4 addresses A.B.C.D/N (at most a /22): every printer that answers the status "
            "question on --port, with its maker and model");
        // Ports outside 1 to 65535 are refused at parse time.
        c->add_option("--port", o_.port, "The port asked (default 9100)")
            ->check(CLI::Range(1, 65535));
        c->add_option(
             "--serial", o_.serialPort,
             "Probe a serial port (COM1, or a device) for the printer's rate and handshake")
            ->excludes(scan);
        c->add_flag("--json", o_.json, "One JSON object per printer on stdout");
    }
    int Run(const SharedOptions&) override {
        // Because the two options exclude each other, Run has three cases: serial probe, neither
        // option (usage error), or network scan.
        if (!o_.serialPort.empty())
            return RunDiscoverSerial(o_);
        if (o_.range.empty()) {
            std::fprintf(stderr, "stampa-cli: %s\n", msg::kCliDiscoverNeedsOne);
            return kUsage;
        }
        return RunDiscoverNetwork(o_);
    }

  private:
    DiscoverOptions o_;
};

}  // namespace

void DeclareDiscoverCommand(CLI::App& app, CommandList& commands) {
    commands.push_back(std::make_unique<DiscoverCommand>(app));
}

}  // namespace stampa::cli
