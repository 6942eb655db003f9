// Stampa: loads logos into ESC/POS receipt printers.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/qt_language.h"
#include "app/qt_operator.h"
#include "app/stampa_app.h"
#include "app/test_drive.h"
#include "common/language.h"
#include "common/library_loader.h"
#include "common/messages.h"
#include "common/program_arguments.h"
#include "workflows/start_options.h"
#include "workflows/startup.h"

namespace {

// --folder, --help and --version, before any window: nullopt to go on
// starting, else the exit status. The installed program's own folder
// (`installed`) gets the example Stampa.ini at its first start.
std::optional<int> HandleStartOptions(const stampa::StartOptions& options, bool installed) {
    std::string error = options.error;
    if (error.empty() && !options.folder.empty() &&
        stampa::EnterWorkingFolder(options.folder, error)) {
        if (installed)
            stampa::WriteExampleConfiguration(stampa::ProgramDirectory());
        stampa::ChooseLanguageAtStart();  // the working folder's Stampa.ini may name another
    }
    if (!error.empty() || options.help || options.version)
        stampa::AttachToStartingConsole();  // a window program has no console of its own
    if (!error.empty()) {
        std::fprintf(stderr, "stampa: %s\n%s\n", error.c_str(),
                     stampa::Localize(stampa::msg::kStartTryHelp));
        return 2;
    }
    if (options.help) {
        std::fputs(stampa::StartHelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("stampa %s\n", STAMPA_VERSION_TEXT);
        return 0;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    stampa::ChooseLanguageAtStart();  // for the refusals, from where it was started
    // The options as UTF-8 (a --folder in Chinese); Qt reads its own from the system.
    const stampa::ProgramArguments arguments(argc, argv);
    const std::vector<std::string>& words = arguments.List();
    stampa::StartOptions options =
        stampa::ParseStartOptions(std::vector<std::string>(words.begin() + 1, words.end()));
    const bool installed = options.folder.empty();
    if (installed)
        options.folder = stampa::DefaultWorkingFolder(words.front());
    if (const std::optional<int> status = HandleStartOptions(options, installed))
        return *status;
    QApplication application(argc, argv);
    // Names the user's settings (~/.config/Stampa/Stampa.conf): the last choice of printer.
    QCoreApplication::setOrganizationName(QStringLiteral("Stampa"));
    QCoreApplication::setApplicationName(QStringLiteral("Stampa"));
    // The installed icon theme's (the package's hicolor icons); none in a build folder.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("stampa")));
    // Ties the window to the menu entry (its icon and name on Wayland docks).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.stampa.Stampa"));
    stampa::InstallQtTranslations(application);
    if (!options.testDrive.empty()) {
        stampa::AttachToStartingConsole();
        stampa::CStampaApp app;
        return stampa::RunTestDrive(app, {options.testDrive, options.testPictures});
    }
    stampa::QtOperator messageBoxes;
    stampa::SetOperator(&messageBoxes);
    stampa::CStampaApp app;
    const int status = app.Run(&messageBoxes);
    stampa::SetOperator(nullptr);
    return status;
}
