// stampa-cli's commands as a registry: each command declares its own options
// on its own subcommand (in its *_command.cpp), checks them after parsing and
// runs; main only builds the application and runs the command chosen.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/command_line.h"

namespace stampa::cli {

class Command {
  public:
    // `app`: the command's subcommand; `usesLinks`: it takes the shared --link
    // option, read before it runs.
    explicit Command(CLI::App* app, bool usesLinks = false) : app_(app), usesLinks_(usesLinks) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    CLI::App* App() const { return app_; }
    bool UsesLinks() const { return usesLinks_; }
    // The --model and --profile given (empty: none), checked before anything else.
    virtual std::pair<std::string, std::string> ModelAndProfile() const { return {}; }
    // Its own checks, then its job: the exit status.
    virtual int Run(const SharedOptions& shared) = 0;

  private:
    CLI::App* app_;
    bool usesLinks_;
};

using CommandList = std::vector<std::unique_ptr<Command>>;

// The declarations, each beside its command's job.
void DeclareConvertCommand(CLI::App& app, CommandList& commands);
void DeclareDensityCommand(CLI::App& app, CommandList& commands);
void DeclareDownloadCommand(CLI::App& app, SharedOptions& shared, CommandList& commands);
void DeclarePrintCommand(CLI::App& app, SharedOptions& shared, CommandList& commands);
void DeclareStatusCommand(CLI::App& app, SharedOptions& shared, CommandList& commands);
// nv delete, nv capacity, nv list.
void DeclareNvQuestionCommands(CLI::App& nv, SharedOptions& shared, CommandList& commands);
// nv top, nv bottom, nv auto.
void DeclareAutoLogoCommands(CLI::App& nv, SharedOptions& shared, CommandList& commands);
void DeclareDiscoverCommand(CLI::App& app, CommandList& commands);
// list, ports, profiles.
void DeclareListCommand(CLI::App& app, CommandList& commands);
void DeclarePortsAndProfilesCommands(CLI::App& app, CommandList& commands);

// Every command, in the order --help lists them.
CommandList DeclareCommands(CLI::App& app, SharedOptions& shared);

// Runs the command the command line chose: its model and profile checked, its
// links read, then its own checks and job. The exit status.
int RunChosen(const CommandList& commands, SharedOptions& shared);

}  // namespace stampa::cli
