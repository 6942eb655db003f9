/*
 * Declares every command on the CLI11 app and then runs the one the parse chose. The nv commands
 * sit under one parent that requires exactly one sub-command. A command that uses links gets them
 * read only after its model and profile pass the check.
 */
#include "cli/command.h"

#include "cli/cli_io.h"
#include "cli/commands.h"

namespace stampa::cli {

CommandList DeclareCommands(CLI::App& app, SharedOptions& shared) {
    CommandList commands;
    DeclareConvertCommand(app, commands);
    DeclareDownloadCommand(app, shared, commands);
    DeclarePrintCommand(app, shared, commands);
    DeclareStatusCommand(app, shared, commands);
    CLI::App* nv = app.add_subcommand("nv", "NV graphics stored in the printer");
    nv->require_subcommand(1);
    DeclareNvQuestionCommands(*nv, shared, commands);
    DeclareAutoLogoCommands(*nv, shared, commands);
    DeclareDiscoverCommand(app, commands);
    DeclareListCommand(app, commands);
    DeclareDensityCommand(app, commands);
    DeclarePortsAndProfilesCommands(app, commands);
    return commands;
}

// Only the first command CLI11 marked as parsed runs. The model and profile check and the link
// reading come first, so a bad name or a bad --link stops with an exit status before any file or
// byte. If no command was parsed, the result is kUsage.
int RunChosen(const CommandList& commands, SharedOptions& shared) {
    for (const auto& command : commands) {
        if (!command->App()->parsed())
            continue;
        // A mistyped model or profile is refused before any file or byte.
        const auto [model, profile] = command->ModelAndProfile();
        if (const int status = CheckModelAndProfile(model, profile); status != kDone)
            return status;
        if (command->UsesLinks() && !ReadLinks(shared))
            return kUsage;
        return command->Run(shared);
    }
    return kUsage;
}

}  // namespace stampa::cli
