// What stampa-cli's commands share on the command line: the value words
// (methods, memories, sizes, alignments), the --link option declared once and
// read once, --method and --tone, and the help's footer.
#pragma once

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/link_open.h"
#include "protocol/commands.h"
#include "protocol/printer_family.h"
#include "transfer/memory.h"

namespace stampa::cli {

struct ConversionOptions;

// What the commands share: the --link texts as given, and the links they name
// once they are read (after parsing, for the commands that use them).
struct SharedOptions {
    std::vector<std::string> linkTexts;
    std::vector<LinkSettings> links;
};

extern const std::map<std::string, int> kMethods;
extern const std::map<std::string, Memory> kMemories;
extern const std::map<std::string, int> kScales;
extern const std::map<std::string, LogoAlign> kAligns;

// A word of `choices` in any case, passed on as its value; any other word is
// refused naming the words accepted, in plain words.
template <typename Value>
CLI::Validator OneOf(const std::map<std::string, Value>& choices) {
    std::string words;
    for (const auto& [word, value] : choices)
        words += (words.empty() ? "" : ", ") + word;
    return CLI::Validator(
        [choices, words](std::string& text) -> std::string {
            std::string lower = text;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            const auto it = choices.find(lower);
            if (it == choices.end())
                return "'" + text + "' is not accepted; use one of: " + words;
            text = std::to_string(static_cast<int>(it->second));
            return {};
        },
        "", "one of");
}

// --link on `command`: required; `many`: may be given again for more printers.
void AddLinkOption(CLI::App* command, SharedOptions& shared, bool many, const char* help = nullptr);

// Reads every --link text into `shared.links`; false after naming a text that
// names no link, or a printer given twice (it would get two jobs at once).
bool ReadLinks(SharedOptions& shared);

// --family: the printers' command language (escpos, star-line), for a model
// whose Stampa.ini section names none or another.
void AddFamilyOption(CLI::App* command, std::optional<PrinterFamily>& family);

// --method and --tone of the commands that convert pictures.
void AddConversionOptions(CLI::App* command, ConversionOptions& o);
// A tone from 0.6 to 1.4, as --tone and `density` take it.
CLI::Validator ToneCheck();

// "all" (nothing) or "1,3,5"; false for anything else.
bool ParseLogoNumbers(const std::string& text, std::vector<int>& numbers);

// The end of --help (and of the man page, made from it).
extern const char* const kHelpFooter;

// A first word that names no command is named with the commands there are
// (CLI11 would only call it unexpected); true when it said so.
bool UnknownCommand(const CLI::App& app, int argc, char** argv);
// After a refused command line: each file whose name starts with '-' (before
// any "--") is named with the way to give it.
void HintDashedFiles(int argc, char** argv);

}  // namespace stampa::cli
