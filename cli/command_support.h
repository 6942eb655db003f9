// What the commands of stampa-cli share: starting on picture files, connecting
// as the configuration page does, the exit status of an operator's messages,
// and the reports of one printer among many.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_io.h"
#include "cli/commands.h"
#include "cli/fleet.h"
#include "link/link_open.h"
#include "transfer/memory.h"
#include "transfer/session.h"

namespace stampa::cli {

// The select page's pick; false, after naming each refused file, when a file
// was refused. The page drops files past the 255th silently; a command line
// refuses them rather than send fewer logos than it was given.
bool PickFiles(Session& session, const std::vector<std::string>& files);

// After the system's message for a failed link: the device, the reason and the remedy.
void ExplainLinkFailure(const LinkState& state);

// The mark a successful download into `memory` leaves.
bool Downloaded(const Session& session, stampa::Memory memory);

// The exit status of what the operator was told.
int Outcome(const CliOperator& op);

// The printer rules a command gives its session: a profile of its own, the
// width's strictness, and --family.
void UsePrinterRules(LogoStore& logos, const std::string& profile, bool strict,
                     std::optional<PrinterFamily> family);

// --method and --tone: they win over Stampa.ini's for every conversion of the session.
void UseConversionOptions(LogoStore& logos, const ConversionOptions& options);

// A job's start on picture files: start-up, the printer rules, and the
// files picked. False, with the session shut down again, when one fails.
bool StartWithFiles(Session& session, const std::vector<std::string>& files,
                    const std::string& profile, bool strictWidth,
                    std::optional<PrinterFamily> family);

// NV graphics where the model's profile says the printer has none: refused,
// unless forced. True when the download may go on.
bool NvGraphicsAllowed(const LogoStore& logos, stampa::Memory memory, bool force);

// A connection as the configuration page's OK makes it. The exit status; on
// failure everything is shut down.
int ConnectOrShutDown(Session& session, const std::string& model, const LinkSettings& link);

// The outcome the jobs report for the sheet's status line, kept while it
// lives: the session's reports come here (from the download worker as well).
class OutcomeCapture {
  public:
    explicit OutcomeCapture(Session& session);
    ~OutcomeCapture();
    OutcomeCapture(const OutcomeCapture&) = delete;
    OutcomeCapture& operator=(const OutcomeCapture&) = delete;
    std::string Last() const;

  private:
    Session& session_;
    mutable std::mutex mutex_;
    std::string last_;
};

// Why a link's job failed: the system's message, and the reason when the
// link gave one; whole in `detail`, apart for --json.
void NoteFailure(LinkJobResult& result, const CliOperator& op, const LinkState& state);

// --json: the object of a printer that could not be reached or asked.
void PrintFailureJson(const std::string& link, const CliOperator& op, const LinkState& state,
                      const std::string& message = {});

// One line (or JSON object) per link; true when every link succeeded.
bool ReportOutcomes(const std::vector<LinkOutcome>& outcomes, bool json);

}  // namespace stampa::cli
