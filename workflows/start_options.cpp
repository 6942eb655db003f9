/*
 * Reads the program's own start options, builds the localized help text and prepares the working
 * folder before the window opens. ParseStartOptions scans the arguments once, passes over words it
 * does not know and stops at the first refusal. DefaultWorkingFolder gives a folder when none is
 * given, and EnterWorkingFolder creates that folder and makes it current.
 * WriteExampleConfiguration writes the relative Stampa.ini into whatever the current directory is,
 * so it depends on that switch having happened.
 */
#include "workflows/start_options.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/bounded_file.h"
#include "common/home_folder.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "workflows/config_file.h"

namespace stampa {

StartOptions ParseStartOptions(const std::vector<std::string>& arguments) {
    StartOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "-v" || argument == "--version") {
            options.version = true;
        } else if ((argument == "--test-drive" || argument == "--test-pick") &&
                   i + 1 < arguments.size()) {
            // A test option given as the last argument has no value, and it falls through like an
            // unknown word.
            if (argument == "--test-drive")
                options.testDrive = arguments[++i];
            else
                options.testPictures.push_back(arguments[++i]);
        } else if (argument == "--folder" || argument.rfind("--folder=", 0) == 0) {
            // "--folder" is 8 characters, so anything longer reaching here is "--folder=" with its
            // value after the ninth character: "--folder=/tmp" gives "/tmp".
            const bool joined = argument.size() > 8;
            const bool next = !joined && i + 1 < arguments.size();
            options.folder = joined ? argument.substr(9) : next ? arguments[++i] : "";
            // A bare "--folder" at the end, or "--folder=" with nothing after it, leaves the
            // folder empty and is refused.
            if (options.folder.empty()) {
                options.error = Localize(msg::kStartFolderMissing);
                // No later argument is read after a refusal.
                return options;
            }
        }
    }
    return options;
}

namespace {

// Columns a UTF-8 text takes on a terminal: Chinese characters take two.
std::size_t TerminalColumns(const std::string& text) {
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80)
            continue;  // a continuation byte
        // Three-byte sequences from U+2E80 (E2 BA 80) on are the wide scripts.
        const bool wide = byte >= 0xE3 || (byte == 0xE2 && i + 1 < text.size() &&
                                           static_cast<unsigned char>(text[i + 1]) >= 0xBA);
        // Each character counts once, at its lead byte; ASCII and two-byte sequences take one
        // column.
        columns += wide ? 2 : 1;
    }
    return columns;
}

// One line of a list: the name in a column of its own, then what it is.
void AddEntry(std::string& text, const char* name, const char* what) {
    std::string line = "  " + std::string(Localize(name));
    constexpr std::size_t kColumn = 32;
    const std::size_t used = TerminalColumns(line);
    // "  -h, --help" is 12 columns and gets 20 spaces to reach column 32; a name of 32 columns or
    // more gets just two spaces.
    line += used < kColumn ? std::string(kColumn - used, ' ') : std::string("  ");
    text += line + Localize(what) + "\n";
}

}  // namespace

std::string StartHelpText() {
    std::string text = std::string(Localize(msg::kStartUsage)) + "\n";
    text += std::string(Localize(msg::kStartSummary)) + "\n\n";
    text += std::string(Localize(msg::kStartOptionsHeading)) + "\n";
    AddEntry(text, msg::kStartFolderArgument, msg::kStartFolderOption);
    AddEntry(text, "-h, --help", msg::kStartHelpOption);
    AddEntry(text, "-v, --version", msg::kStartVersionOption);
    text += "  " + std::string(Localize(msg::kStartQtOptions)) + "\n\n";
    text += std::string(Localize(msg::kStartEnvironmentHeading)) + "\n";
    AddEntry(text, "STAMPA_LANG", msg::kStartLanguageVariable);
    AddEntry(text, "QT_QPA_PLATFORM", msg::kStartPlatformVariable);
    text += "\n" + std::string(Localize(msg::kStartFilesHeading)) + "\n";
    AddEntry(text, "Stampa.ini", msg::kStartIniFile);
    AddEntry(text, "~/.config/Stampa/Stampa.conf", msg::kStartSettingsFile);
    AddEntry(text, "~/.config/stampa/ports/", msg::kStartPortsFile);
    return text;
}

std::string DefaultWorkingFolder(const std::string& programPath) {
    std::error_code error;
    const std::filesystem::path marker =
        std::filesystem::absolute(Utf8Path(programPath), error).parent_path() / "stampa.installed";
    // A failed absolute path or a marker check that fails both give an empty result, which means
    // the folder the program was started in.
    return !error && std::filesystem::exists(marker, error) ? "~/Documents/Stampa" : "";
}

bool WriteExampleConfiguration(const std::string& programDirectory) {
    std::error_code error;
    // An error while checking also refuses, so a file whose presence cannot be told is never
    // overwritten.
    if (std::filesystem::exists(Utf8Path(kConfigFileName), error) || error)
        return false;  // the technician's own, never replaced
    constexpr std::uintmax_t kMaxExampleBytes = 64 * 1024;
    // Reads at most 64 KiB; an empty or unreadable example means nothing is written and the result
    // is false.
    const std::string example =
        ReadRecordText(programDirectory + "/" + kConfigFileName + ".example", kMaxExampleBytes);
    return !example.empty() &&
           ReplaceFileAtomically(kConfigFileName,
                                 std::vector<unsigned char>(example.begin(), example.end()));
}

bool EnterWorkingFolder(const std::string& folder, std::string& error) {
    std::filesystem::path path = Utf8Path(folder);
    const std::string home = HomeFolder();
    // Applies only when the home folder is known: "~" becomes the home itself and "~/Shop" becomes
    // home/Shop. Without a home folder, the text is taken literally.
    if ((folder == "~" || folder.rfind("~/", 0) == 0) && !home.empty()) {
        path = Utf8Path(home) / Utf8Path(folder.substr(folder.size() > 1 ? 2 : 1));
    }
    std::error_code failure;
    // An existing folder is not an error here. The folder is entered only when creating succeeded,
    // and either failure reports the path and the system's message.
    std::filesystem::create_directories(path, failure);
    if (!failure) {
        std::filesystem::current_path(path, failure);
    }
    if (failure) {
        error =
            FormatText(msg::kStartFolderFailed, Utf8Of(path).c_str(), failure.message().c_str());
        return false;
    }
    return true;
}

}  // namespace stampa
