/*
 * Holds the option words stampa-cli accepts and the helpers its commands use to declare shared
 * options: family, link, conversion method and tone. It also checks what those options yield,
 * turning link texts into distinct printer settings and reading logo number lists. When the
 * command line goes wrong, it names the commands that exist or points at files whose names start
 * with '-'. Commands call the Add helpers while declaring their options, and ReadLinks after
 * parsing.
 */
#include "cli/command_line.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "cli/link_argument.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "pixmelt/pixmelt_binding.h"

namespace stampa::cli {
namespace {

constexpr const char* kMethodHelp =
    "auto (threshold50 for text, codes and line art, else fs), fs (Floyd-Steinberg), atkinson, "
    "threshold50, threshold (at the mean), m3 (Dither M3), m4 (Dither M4), error, none; "
    "default: Stampa.ini's Method=, else auto for PNG, JPEG and GIF and m3 for BMP";

}  // namespace

// Built from kMethodNames, so the --method words and their numbers come from one table; a repeated
// name keeps its last number.
const std::map<std::string, int> kMethods = [] {
    std::map<std::string, int> methods;
    for (const MethodName& m : kMethodNames)
        methods[m.name] = m.method;
    return methods;
}();
const std::map<std::string, Memory> kMemories = {
    {"flash", kFlashMemory}, {"ram", kRamMemory}, {"nv", kNvMemory}};
const std::map<std::string, int> kScales = {
    {"normal", 0}, {"double-width", 1}, {"double-height", 2}, {"double", 3}};
const std::map<std::string, LogoAlign> kAligns = {
    {"left", LogoAlign::Left}, {"center", LogoAlign::Center}, {"right", LogoAlign::Right}};

void AddFamilyOption(CLI::App* command, std::optional<PrinterFamily>& family) {
    std::string names;
    // A comma-separated list of every family, used both in the help and in the refusal message.
    for (const PrinterFamily f : AllFamilies())
        names += (names.empty() ? "" : ", ") + std::string(FamilyName(f));
    command
        ->add_option_function<std::string>(
            "--family", [&family](const std::string& name) { family = FamilyNamed(name); },
            "The printers' command language: " + names +
                " (default: Stampa.ini's Family= for the model, else escpos)")
        ->check(CLI::Validator(
            [names](std::string& text) -> std::string {
                // The validator runs before the option's function, so the function only sees names
                // that FamilyNamed accepts. An empty return accepts the text.
                return FamilyNamed(text) ? std::string()
                                         : "'" + text + "' is not accepted; use one of: " + names;
            },
            "FAMILY"));
}

void AddLinkOption(CLI::App* command, SharedOptions& shared, bool many, const char* help) {
    if (help == nullptr)
        help = many ? "As for download; more than once for many printers"
                    : "As for download (one printer)";
    // Required on every command that declares it; the texts are parsed later, by ReadLinks.
    auto* option = command->add_option("--link", shared.linkTexts, help)->required();
    if (many)
        option->allow_extra_args(false);  // one printer each time: the files go where they stand
    else
        option->expected(1);
}

bool ReadLinks(SharedOptions& shared) {
    std::vector<LinkSettings>& links = shared.links;
    const std::vector<std::string>& linkTexts = shared.linkTexts;
    // Rebuilt from scratch, so a second call does not append to an earlier result. On failure it
    // holds only the links before the bad one.
    links.clear();
    for (const std::string& text : linkTexts) {
        std::string error;
        const auto link = ParseLinkArgument(text, error);
        if (!link) {
            std::fprintf(stderr, "stampa-cli: %s\n", error.c_str());
            return false;
        }
        // The same printer twice would get two jobs at once on one connection.
        for (std::size_t i = 0; i < links.size(); ++i) {
            // Links are compared by port name rather than by text, so two spellings that reach one
            // port are refused. Each new link is checked against every earlier one.
            if (LinkPortName(links[i]) == LinkPortName(*link)) {
                std::fprintf(
                    stderr, "stampa-cli: %s\n",
                    FormatText(msg::kCliLinkTwice, linkTexts[i].c_str(), text.c_str()).c_str());
                return false;
            }
        }
        links.push_back(*link);
    }
    return true;
}

void AddConversionOptions(CLI::App* command, ConversionOptions& o) {
    // OneOf(kMethods) turns the method's word into its number before the function stores it.
    command
        ->add_option_function<int>(
            "--method", [&o](const int& method) { o.method = method; }, kMethodHelp)
        ->transform(OneOf(kMethods))
        ->option_text("METHOD");
    // ToneCheck refuses a bad text before ToneFromText's result is stored.
    command
        ->add_option_function<std::string>(
            "--tone", [&o](const std::string& tone) { o.tone = ToneFromText(tone); },
            "Density: a gamma from 0.6 (lighter, for a printer that prints dark) to 1.4 "
            "(darker); default: the model's Density= in Stampa.ini, else 1.0")
        ->check(ToneCheck())
        ->option_text("G");
}

CLI::Validator ToneCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // An empty string accepts the text; otherwise the tone message is shown.
            return ToneFromText(text) ? std::string() : msg::kCliBadTone;
        },
        "", "tone");
}

// "all" or "1,3,5".
bool ParseLogoNumbers(const std::string& text, std::vector<int>& numbers) {
    // Cleared first. "all" returns true with no numbers, so an empty list stands for every logo.
    numbers.clear();
    if (text == "all")
        return true;
    std::stringstream s(text);
    std::string item;
    // "1,3,5" gives {1, 3, 5}. "1,,3" fails on its empty item, and an empty text fails for having
    // no items. A final comma, as in "1,", adds no empty item.
    while (std::getline(s, item, ',')) {
        try {
            std::size_t used = 0;
            numbers.push_back(std::stoi(item, &used));
            // "2a" reads 2 but uses only one of its two characters, so it is refused rather than
            // taken as 2.
            if (used != item.size())
                return false;
        } catch (...) {
            return false;
        }
    }
    return !numbers.empty();
}

const char* const kHelpFooter = R"HELP(
Examples:
  stampa-cli download --link serial:COM1 --memory flash --yes shop.png offer.png

  stampa-cli print --link usb:1 --memory flash --logos all --label

  stampa-cli status --link tcp:192.0.2.10 --json

  A fleet: download to every printer of printers.txt (an address a line), then
  name those that failed:

  links=(); while read -r h; do links+=(--link "tcp:$h"); done < printers.txt

  stampa-cli download "${links[@]}" --memory nv --yes --json shop.png offer.png |
  jq -r 'select(.ok | not) | "\(.link): \(.message) \(.reason // "")"'

Environment:
  STAMPA_LANG      zh or en: the language of the printer's messages
  XDG_CONFIG_HOME  where the serial ports' devices are named (stampa/ports/com1)

Files:
  Stampa.ini       in the current folder: the models, the default one, their profiles
  MODEL, MODEL.nv  in the current folder: what was downloaded to the model's FLASH and
                   NV graphics (the file named after the model, as RP-820)

Exit status:
  0 done, 1 refused (limits, no logos, Cancel, an unreadable picture), 2 usage
  error, 3 communication failure (with many printers: any of them failed).
)HELP";

// A first word that names no command (or `nv` followed by none of its own)
// is named with the commands there are; CLI11 would only call it unexpected.
bool UnknownCommand(const CLI::App& app, int argc, char** argv) {
    const CLI::App* level = &app;
    // Walks the words as a path down the subcommands: "nv foo" checks foo against nv's subcommands
    // and names those.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // An option ends the walk, leaving every complaint about it to CLI11.
        if (word.empty() || word[0] == '-')
            return false;
        const auto commands = level->get_subcommands([](const CLI::App*) { return true; });
        // A command without subcommands takes its remaining words as its own arguments, such as
        // file names.
        if (commands.empty())
            return false;
        std::string names;
        const CLI::App* next = nullptr;
        for (const CLI::App* c : commands) {
            names += (names.empty() ? "" : ", ") + c->get_name();
            if (c->get_name() == word)
                next = c;
        }
        if (next == nullptr) {
            std::fprintf(stderr, "stampa-cli: '%s' is no command; the commands are: %s\n",
                         word.c_str(), names.c_str());
            // True only when it has already said what was wrong.
            return true;
        }
        level = next;
    }
    return false;
}

// A file whose name starts with '-' reads as an option; after a refused
// command line each such file (before any "--") is named with the way to give it.
void HintDashedFiles(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // After "--" every word is a file, so nothing further needs the hint.
        if (word == "--")
            return;
        // The error_code form keeps a missing or unreadable path from throwing; such a word simply
        // gets no hint.
        std::error_code error;
        // The size check leaves a lone "-" alone.
        if (word.size() > 1 && word[0] == '-' &&
            std::filesystem::is_regular_file(Utf8Path(word), error))
            std::fprintf(stderr, "stampa-cli: %s\n",
                         FormatText(msg::kCliDashedFile, word.c_str(), word.c_str()).c_str());
    }
}

}  // namespace stampa::cli
