// The program's own command line (--folder, --help, --version) and where an
// installed program finds its libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/language.h"
#include "common/library_loader.h"
#include "support/environment.h"
#include "support/temp_dir.h"
#include "workflows/start_options.h"

namespace stampa {
namespace {

// One row of the table: the arguments given, what ParseStartOptions should set, and whether it
// should refuse them with a non-empty error.
struct StartCase {
    std::vector<std::string> arguments;
    bool help, version;
    std::string folder;
    bool refused;
};

// Options it does not know, such as -platform and -style, pass without error before or after its
// own. Both "--folder X" and "--folder=X" give the folder; a missing or empty folder is refused.
TEST(StartOptions, ReadsItsOwnOptionsAndLeavesTheRestToQt) {
    // English is set so the exact error text checked at the end matches.
    SetLanguage(Language::English);
    const StartCase cases[] = {
        {{}, false, false, "", false},
        {{"--help"}, true, false, "", false},
        {{"-h"}, true, false, "", false},
        {{"-v"}, false, true, "", false},
        {{"-platform", "offscreen", "--version"}, false, true, "", false},
        {{"--folder", "~/Stampa"}, false, false, "~/Stampa", false},
        {{"--folder=/srv/logos", "-style", "fusion"}, false, false, "/srv/logos", false},
        {{"--folder"}, false, false, "", true},
        {{"--folder="}, false, false, "", true},
    };
    for (const StartCase& c : cases) {
        // Names the failing row by its arguments in the test output.
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const StartOptions options = ParseStartOptions(c.arguments);
        EXPECT_EQ(options.help, c.help);
        EXPECT_EQ(options.version, c.version);
        EXPECT_EQ(options.folder, c.folder);
        // Refusal is read only from error: any text counts.
        EXPECT_EQ(!options.error.empty(), c.refused);
    }
    EXPECT_EQ(ParseStartOptions({"--folder"}).error, "--folder needs a folder");
}

TEST(StartOptions, HelpNamesEveryOptionInEitherLanguage) {
    for (const Language language : {Language::English, Language::Chinese}) {
        SetLanguage(language);
        const std::string help = StartHelpText();
        for (const char* name : {"--folder", "--help", "--version", "STAMPA_LANG", "Stampa.ini"})
            EXPECT_NE(help.find(name), std::string::npos) << name;
        // help2man takes the usage line and the option lists from these headings.
        const char* usage = language == Language::English ? "Usage: stampa" : "用法：stampa";
        // rfind(usage, 0) is 0 only when the help text begins with the usage line.
        EXPECT_EQ(help.rfind(usage, 0), 0u) << help;
    }
    SetLanguage(Language::Chinese);
    // Names line up after Chinese ones, which take two columns a character.
    const std::string help = StartHelpText();
    // Returns the text from the start of name's line to the first non-space after name, that is,
    // the bytes before the description begins.
    const auto column = [&](const std::string& name) {
        const std::size_t line = help.rfind('\n', help.find(name)) + 1;
        const std::size_t text = help.find_first_not_of(' ', help.find(name) + name.size());
        return help.substr(line, text - line);
    };
    // "目录" is six bytes in UTF-8 but four screen columns, so subtracting its byte size and adding
    // 4 turns the folder line's width into columns; it must equal that of the all-ASCII help line.
    EXPECT_EQ(column("--folder 目录").size() - std::string("目录").size() + 4,
              column("-h, --help").size());
}

// HOME points at a temporary folder so ~ resolves inside it; the folder and HOME are restored at
// the end.
TEST(StartOptions, WorkingFolderIsMadeAndEnteredWithTildeAsHome) {
    test::TempDir home;
    const auto started = std::filesystem::current_path();
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    test::SetEnvironment("HOME", home.Path().string());
    std::string error;
    // Folders that do not exist yet, at any depth, are made.
    EXPECT_TRUE(EnterWorkingFolder("~/Stampa/logos", error)) << error;
    EXPECT_EQ(std::filesystem::current_path(), home.Path() / "Stampa" / "logos");
    std::ofstream(home.Path() / "file") << "x";
    // A path below a regular file cannot be made, and the error must name that path.
    EXPECT_FALSE(EnterWorkingFolder((home.Path() / "file" / "below").string(), error));
    EXPECT_NE(error.find("file/below"), std::string::npos) << error;
    // An installed Windows program (stampa.installed beside it) works in
    // Documents, never in its own folder; any other where it was started.
    const std::string program = (home.Path() / "Stampa" / "stampa.exe").string();
    EXPECT_EQ(DefaultWorkingFolder(program), "");
    std::ofstream(home.Path() / "Stampa" / "stampa.installed") << "x";
    EXPECT_EQ(DefaultWorkingFolder(program), "~/Documents/Stampa");
    std::filesystem::current_path(started);
    test::SetEnvironment("HOME", savedHome);
}

// The first start writes the example Stampa.ini shipped beside the program;
// the technician's own is never replaced, and nothing is written without one.
TEST(StartOptions, FirstStartWritesTheExampleStampaIniOnce) {
    test::TempDir program, working;
    const auto started = std::filesystem::current_path();
    std::filesystem::current_path(working.Path());
    // Without an example beside the program, false is returned and no Stampa.ini appears.
    EXPECT_FALSE(WriteExampleConfiguration(program.Path().string()));
    EXPECT_FALSE(std::filesystem::exists(working.Path() / "Stampa.ini"));
    std::ofstream(program.Path() / "Stampa.ini.example") << "[Common]\nNumber=1\n";
    EXPECT_TRUE(WriteExampleConfiguration(program.Path().string()));
    // 18 bytes is the example's own length, copied unchanged: nine for "[Common]\n" and nine for
    // "Number=1\n".
    EXPECT_EQ(test::ReadFileBytes(working.File("Stampa.ini")).size(), 18u);
    std::ofstream(working.Path() / "Stampa.ini") << "mine";
    // An existing Stampa.ini gives false and keeps its four bytes.
    EXPECT_FALSE(WriteExampleConfiguration(program.Path().string()));
    EXPECT_EQ(test::ReadFileBytes(working.File("Stampa.ini")).size(), 4u);
    std::filesystem::current_path(started);
}

// The program's folder comes first, then /usr/lib/stampa, then the second folder; an empty program
// folder leaves only the second.
TEST(LibraryFolders, InstalledProgramLooksInItsPrivateFolderAfterItsOwn) {
    const std::vector<std::string> expected = {"/usr/bin", "/usr/lib/stampa", "/home/tech"};
    EXPECT_EQ(LibraryFolders("/usr/bin", "/home/tech"), expected);
    EXPECT_EQ(LibraryFolders("", "/home/tech"), std::vector<std::string>{"/home/tech"});
}

}  // namespace
}  // namespace stampa
