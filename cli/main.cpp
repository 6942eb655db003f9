// stampa-cli: Stampa's jobs from a shell — convert, download, print, list.
// Each command declares its own options and runs its own job (cli/command.h).
#include <CLI/CLI.hpp>
#include <string>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "common/program_arguments.h"
#include "workflows/startup.h"

int main(int argc, char** argv) {
    stampa::ProgramArguments arguments(argc, argv);  // UTF-8 words, file names in full
    argc = arguments.Count();
    argv = arguments.Words();
    stampa::cli::PrepareTerminal();
    stampa::ChooseLanguageAtStart();
    CLI::App app{"stampa-cli: load logos into ESC/POS receipt printers from a shell", "stampa-cli"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Help for every command");
    app.set_version_flag("--version", std::string("stampa-cli ") + STAMPA_VERSION_TEXT);
    stampa::cli::SharedOptions shared;
    const stampa::cli::CommandList commands = stampa::cli::DeclareCommands(app, shared);
    app.footer(stampa::cli::kHelpFooter);  // after the commands, which would repeat it

    if (stampa::cli::UnknownCommand(app, argc, argv))
        return stampa::cli::kUsage;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);  // prints help or the error
        if (status != 0)
            stampa::cli::HintDashedFiles(argc, argv);
        return status == 0 ? 0 : stampa::cli::kUsage;
    }
    return stampa::cli::RunChosen(commands, shared);
}
