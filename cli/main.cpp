// stampa-cli: Stampa's jobs from a shell — convert, download, print, list.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "cli/cli_io.h"
#include "cli/commands.h"
#include "cli/link_argument.h"
#include "common/messages.h"
#include "common/program_arguments.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "pixmelt/pixmelt_binding.h"
#include "protocol/commands.h"
#include "transfer/job_pages.h"
#include "workflows/startup.h"

namespace {

using stampa::cli::kUsage;

const std::map<std::string, int> kMethods = [] {
    std::map<std::string, int> methods;
    for (const stampa::MethodName& m : stampa::kMethodNames)
        methods[m.name] = m.method;
    return methods;
}();
constexpr const char* kMethodHelp =
    "auto (threshold50 for text, codes and line art, else fs), fs (Floyd-Steinberg), atkinson, "
    "threshold50, threshold (at the mean), m3 (Dither M3), m4 (Dither M4), error, none; "
    "default: Stampa.ini's Method=, else auto for PNG, JPEG and GIF and m3 for BMP";
const std::map<std::string, stampa::Memory> kMemories = {
    {"flash", stampa::kFlashMemory}, {"ram", stampa::kRamMemory}, {"nv", stampa::kNvMemory}};
const std::map<std::string, int> kScales = {
    {"normal", 0}, {"double-width", 1}, {"double-height", 2}, {"double", 3}};
const std::map<std::string, stampa::LogoAlign> kAligns = {{"left", stampa::LogoAlign::Left},
                                                          {"center", stampa::LogoAlign::Center},
                                                          {"right", stampa::LogoAlign::Right}};

// "all" or "1,3,5".
bool ParseLogoNumbers(const std::string& text, std::vector<int>& numbers) {
    numbers.clear();
    if (text == "all")
        return true;
    std::stringstream s(text);
    std::string item;
    while (std::getline(s, item, ',')) {
        try {
            std::size_t used = 0;
            numbers.push_back(std::stoi(item, &used));
            if (used != item.size())
                return false;
        } catch (...) {
            return false;
        }
    }
    return !numbers.empty();
}

// The end of --help (and of the man page, made from it): examples, the
// environment, the files and the exit status.
constexpr const char* kHelpFooter = R"HELP(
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

CLI::Validator ToneCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return stampa::ToneFromText(text) ? std::string() : stampa::msg::kCliBadTone;
        },
        "", "tone");
}

// --method and --tone of the commands that convert pictures.
void AddConversionOptions(CLI::App* command, stampa::cli::ConversionOptions& o) {
    command
        ->add_option_function<int>(
            "--method", [&o](const int& method) { o.method = method; }, kMethodHelp)
        ->transform(OneOf(kMethods))
        ->option_text("METHOD");
    command
        ->add_option_function<std::string>(
            "--tone", [&o](const std::string& tone) { o.tone = stampa::ToneFromText(tone); },
            "Density: a gamma from 0.6 (lighter, for a printer that prints dark) to 1.4 "
            "(darker); default: the model's Density= in Stampa.ini, else 1.0")
        ->check(ToneCheck())
        ->option_text("G");
}

// A first word that names no command (or `nv` followed by none of its own)
// is named with the commands there are; CLI11 would only call it unexpected.
bool UnknownCommand(const CLI::App& app, int argc, char** argv) {
    const CLI::App* level = &app;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.empty() || word[0] == '-')
            return false;
        const auto commands = level->get_subcommands([](const CLI::App*) { return true; });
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
        if (word == "--")
            return;
        std::error_code error;
        if (word.size() > 1 && word[0] == '-' &&
            std::filesystem::is_regular_file(stampa::Utf8Path(word), error))
            std::fprintf(stderr, "stampa-cli: %s\n",
                         stampa::FormatText(stampa::msg::kCliDashedFile, word.c_str(), word.c_str())
                             .c_str());
    }
}

bool AllKeyNumbers(const std::vector<int>& numbers) {
    return std::all_of(numbers.begin(), numbers.end(),
                       [](int n) { return n >= 1 && n <= stampa::kMaxNvNumber; });
}

// nv top, nv bottom and nv auto, under `nv`.
struct AutoLogoCommands {
    CLI::App* top = nullptr;
    CLI::App* bottom = nullptr;
    CLI::App* show = nullptr;
    std::string key;
    bool atPowerOn = false;
    bool notAtPowerOn = false;
};

void AddAutoLogoCommands(CLI::App* nv, stampa::cli::AutoLogoOptions& o,
                         std::vector<std::string>& linkTexts, AutoLogoCommands& c) {
    c.top = nv->add_subcommand("top",
                               "Set the logo the printer prints at the top of every "
                               "receipt (an NV graphic's key), or --off");
    c.bottom = nv->add_subcommand("bottom",
                                  "Set the logo the printer prints at the bottom of "
                                  "every receipt, or --off");
    c.show = nv->add_subcommand("auto", "Show the printer's automatic top and bottom logos");
    for (CLI::App* command : {c.top, c.bottom, c.show}) {
        command
            ->add_option("--link", linkTexts, "As for download; more than once for many printers")
            ->required()
            ->allow_extra_args(false);
        command->add_option("--model", o.model,
                            "Printer model whose records are kept (default: Stampa.ini's)");
        command->add_flag("--json", o.json, "One JSON object per printer on stdout, for scripts");
    }
    // --off cancels: a key, an alignment, lines or the power-on setting with
    // it would be a second wish the line does not carry out, so it is refused.
    for (CLI::App* command : {c.top, c.bottom}) {
        auto* off = command->add_flag("--off", o.off, "Cancel the setting");
        command->add_option("key", c.key, "The NV graphic: its key as listed (01) or number (1)")
            ->excludes(off);
        command->add_option("--align", o.align, "left (default), center, right")
            ->transform(OneOf(kAligns))
            ->option_text("ALIGN")
            ->excludes(off);
    }
    auto* topOff = c.top->get_option("--off");
    c.top->add_option("--lines", o.lines, "The n the printer takes with the top logo (0-255)")
        ->check(CLI::Range(0, 255))
        ->option_text("N")
        ->excludes(topOff);
    c.top->add_flag("--at-power-on", c.atPowerOn, "Print the top logo at power-on too")
        ->excludes(topOff);
    c.top->add_flag("--no-at-power-on", c.notAtPowerOn, "Not at power-on")->excludes(topOff);
}

// The key of `nv top KEY`: a number 1..99 is the key of its two digits; two
// printable characters are the key itself.
std::optional<std::string> AutoLogoKey(const std::string& text) {
    if (!text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), ::isdigit)) {
        const std::string key = stampa::NvKeyOf(std::stoi(text));
        return key.empty() ? std::nullopt : std::optional(key);
    }
    return stampa::ValidNvKey(text) ? std::optional(text) : std::nullopt;
}

// What the nv top / bottom / auto command line asks, checked: false after saying why.
bool FinishAutoLogoOptions(const AutoLogoCommands& c, stampa::cli::AutoLogoOptions& o) {
    using Action = stampa::cli::AutoLogoOptions::Action;
    o.action = *c.top ? Action::Top : *c.bottom ? Action::Bottom : Action::Show;
    if (c.atPowerOn && c.notAtPowerOn) {
        std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliPowerOnTwice);
        return false;
    }
    if (c.atPowerOn || c.notAtPowerOn)
        o.atPowerOn = c.atPowerOn;
    if (o.action == Action::Show)
        return true;
    const auto key = AutoLogoKey(c.key);
    if (!o.off && !key) {
        std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliBadAutoLogoKey);
        return false;
    }
    o.key = key.value_or("");
    return true;
}

}  // namespace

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

    stampa::cli::ConvertOptions convert;
    stampa::cli::ConversionOptions convertConversion;
    auto* convertCmd = app.add_subcommand(
        "convert",
        "Convert a picture (BMP, PNG, JPEG, GIF) to a 1-bit BMP beside it, named NAMETemp.bmp, "
        "or to -o FILE (prints its path)");
    convertCmd->add_option("input", convert.input, "The picture file")->required();
    convertCmd->add_option("-o,--output", convert.output, "Write the 1-bit BMP here")
        ->option_text("FILE");
    AddConversionOptions(convertCmd, convertConversion);
    convertCmd->add_option("--contrast", convert.contrast, "From -100 to 100")
        ->check(CLI::Range(-100, 100))
        ->option_text("N");
    convertCmd->add_option("--brightness", convert.brightness, "From -100 to 100")
        ->check(CLI::Range(-100, 100))
        ->option_text("N");
    convertCmd->add_flag("--fit-width", convert.fitWidth,
                         "Scale a logo wider than the paper down to its printable dots first");
    convertCmd->add_option("--model", convert.model,
                           "Printer model whose paper (default: Stampa.ini's, or RP-820)");
    convertCmd->add_option("--profile", convert.profile,
                           "Printer profile (see `profiles`) instead of the model's");

    std::vector<std::string> linkTexts;  // several: every printer at once
    stampa::cli::DownloadOptions download;
    auto* downloadCmd = app.add_subcommand(
        "download", "Download pictures into the printer's FLASH, RAM or NV graphics");
    downloadCmd
        ->add_option("--link", linkTexts,
                     "serial:COM1[:BAUD[:PARITY[:STOPBITS[:FLOW]]]], parallel:LPT1, usb:N, "
                     "driver:PRINTER, tcp:HOST[:PORT]; give it again for more printers at once")
        ->required()
        ->allow_extra_args(false);  // one printer each time: the files go where they stand
    downloadCmd->add_option("--memory", download.memory, "flash, ram or nv (NV graphics)")
        ->transform(OneOf(kMemories))
        ->option_text("MEMORY REQUIRED")
        ->required();
    downloadCmd->add_option("--model", download.model,
                            "Printer model (default: Stampa.ini's, or RP-820)");
    downloadCmd->add_flag("--yes", download.yes, "Confirm the download without asking");
    downloadCmd->add_flag("--replace-all", download.replaceAll,
                          "NV graphics: delete all of them first and define every logo, instead "
                          "of writing only what changed");
    downloadCmd->add_option("--profile", download.profile,
                            "Printer profile (see `profiles`) instead of the model's");
    downloadCmd->add_flag("--strict-width", download.strictWidth,
                          "Refuse a logo wider than the paper instead of warning");
    downloadCmd->add_flag("--force", download.force,
                          "NV graphics even where the printer's profile says it has none");
    downloadCmd->add_option("files", download.files, "Pictures (BMP, PNG, JPEG, GIF), in order")
        ->required();
    AddConversionOptions(downloadCmd, download.conversion);
    downloadCmd->add_flag("--plan", download.plan,
                          "Say per printer what the download would define, leave and delete (NV "
                          "graphics), or send (FLASH, RAM); store and record nothing");

    stampa::cli::PrintOptions print;
    std::string logos = "all";
    auto* printCmd =
        app.add_subcommand("print", "Print logos stored in the printer, or picture files directly");
    printCmd->add_option("--link", linkTexts, "As for download; more than once for many printers")
        ->required()
        ->allow_extra_args(false);
    auto* memoryOption =
        printCmd->add_option("--memory", print.memory, "flash, ram or nv (not with --direct)")
            ->transform(OneOf(kMemories))
            ->option_text("MEMORY");
    printCmd->add_flag("--direct", print.direct,
                       "Print the FILEs themselves (GS v 0), storing nothing in the printer");
    AddConversionOptions(printCmd, print.conversion);
    printCmd->add_flag("--calibration", print.calibration,
                       "Print the density strips (a grey ramp and a picture at tones 0.70 to "
                       "1.30, numbered); keep the one that looks right with `density`");
    printCmd->add_option("files", print.files, "--direct: picture files, in order");
    printCmd->add_flag("--no-cut", print.noCut,
                       "--direct: do not feed and cut at the end (a printer without a cutter)");
    printCmd
        ->add_option("--logos", logos,
                     "all, or numbers as listed: FLASH from 1, RAM from 0, NV the keys")
        ->capture_default_str();
    printCmd->add_option("--scale", print.scaling, "normal, double-width, double-height, double")
        ->transform(OneOf(kScales))
        ->option_text("SCALE");
    printCmd->add_flag("--label", print.label, "Print \"=============== LOGO n\" above each logo");
    printCmd
        ->add_option("--align", print.align,
                     "left (default), center, right: each logo across the paper")
        ->transform(OneOf(kAligns))
        ->option_text("ALIGN");
    printCmd->add_option("--model", print.model,
                         "Printer model (default: Stampa.ini's, or RP-820)");
    printCmd->add_option("--profile", print.profile,
                         "Printer profile (see `profiles`) instead of the model's");
    printCmd->add_flag("--strict-width", print.strictWidth,
                       "Refuse a logo printed wider than the paper instead of warning");

    stampa::cli::QueryOptions query;
    auto* statusCmd = app.add_subcommand(
        "status", "Ask the printer whether it is online, its cover closed and its paper there");
    statusCmd->add_option("--link", linkTexts, "As for download (one printer)")
        ->required()
        ->expected(1);

    stampa::cli::NvDeleteOptions nvDelete;
    std::string nvLogos;
    auto* nvCmd = app.add_subcommand("nv", "NV graphics stored in the printer");
    nvCmd->require_subcommand(1);
    auto* nvDeleteCmd = nvCmd->add_subcommand("delete", "Delete NV graphics from the printer");
    nvDeleteCmd->add_option("--link", linkTexts, "As for download (one printer)")
        ->required()
        ->expected(1);
    auto* nvAll = nvDeleteCmd->add_flag("--all", nvDelete.all, "Delete every NV graphic");
    nvDeleteCmd->add_option("--logos", nvLogos, "Key numbers as listed, like 3,5")->excludes(nvAll);
    nvDeleteCmd->add_option("--model", nvDelete.model,
                            "Printer model (default: Stampa.ini's, or RP-820)");
    nvDeleteCmd->add_flag("--yes", nvDelete.yes, "Confirm the delete without asking");

    auto* nvCapacityCmd =
        nvCmd->add_subcommand("capacity", "Ask the printer for its NV capacity and what is free");
    nvCapacityCmd->add_option("--link", linkTexts, "As for download (one printer)")
        ->required()
        ->expected(1);
    auto* nvListCmd = nvCmd->add_subcommand(
        "list", "Ask the printer which NV graphics it holds (key, and the name when known)");
    nvListCmd->add_option("--link", linkTexts, "As for download (one printer)")
        ->required()
        ->expected(1);
    nvListCmd->add_option("--model", query.model,
                          "Printer model whose NV list names the logos (default: Stampa.ini's)");

    stampa::cli::AutoLogoOptions autoLogo;
    AutoLogoCommands autoLogoCommands;
    AddAutoLogoCommands(nvCmd, autoLogo, linkTexts, autoLogoCommands);

    stampa::cli::DiscoverOptions discover;
    auto* discoverCmd = app.add_subcommand(
        "discover", "Find printers: on the network (--scan) or a serial printer's settings");
    auto* scanOption = discoverCmd->add_option(
        "--scan", discover.range,
        "IPv4 addresses A.B.C.D/N (at most a /22): every printer that answers the status "
        "question on --port, with its maker and model");
    discoverCmd->add_option("--port", discover.port, "The port asked (default 9100)")
        ->check(CLI::Range(1, 65535));
    discoverCmd
        ->add_option("--serial", discover.serialPort,
                     "Probe a serial port (COM1, or a device) for the printer's rate and handshake")
        ->excludes(scanOption);
    discoverCmd->add_flag("--json", discover.json, "One JSON object per printer on stdout");

    std::string listModel;
    auto* listCmd = app.add_subcommand(
        "list", "What is known to be stored in FLASH and NV graphics for a model");
    listCmd->add_option("--model", listModel, "Printer model (default: Stampa.ini's, or RP-820)");

    std::string densityModel, densityTone;
    auto* densityCmd = app.add_subcommand(
        "density", "Show a model's density (the tone of its conversions), or keep a new one");
    densityCmd->add_option("--model", densityModel,
                           "Printer model (default: Stampa.ini's, or RP-820)");
    densityCmd
        ->add_option("tone", densityTone,
                     "Keep this tone (0.6 to 1.4, as `print --calibration` numbers it) as the "
                     "model's Density= in Stampa.ini")
        ->check(ToneCheck());

    auto* portsCmd =
        app.add_subcommand("ports", "Serial port mapping, USB devices present, spooler printers");

    // --json: one JSON object per printer (or for the list) on stdout.
    bool listJson = false, portsJson = false;
    constexpr const char* kJsonHelp = "One JSON object per printer on stdout, for scripts";
    downloadCmd->add_flag("--json", download.json, kJsonHelp);
    printCmd->add_flag("--json", print.json, kJsonHelp);
    for (CLI::App* question : {statusCmd, nvCapacityCmd, nvListCmd})
        question->add_flag("--json", query.json, kJsonHelp);
    listCmd->add_flag("--json", listJson, "The lists as one JSON object on stdout");
    portsCmd->add_flag("--json", portsJson, "The ports as one JSON object on stdout");
    auto* profilesCmd = app.add_subcommand(
        "profiles", "Printer profiles: id, vendor, paper width in dots and mm, image commands");

    app.footer(kHelpFooter);  // after the commands, which would repeat it

    if (UnknownCommand(app, argc, argv))
        return kUsage;
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e);  // prints help or the error
        if (status != 0)
            HintDashedFiles(argc, argv);
        return status == 0 ? 0 : kUsage;
    }

    // A mistyped model or profile is refused before any file or byte.
    const auto [model, profile] =
        *convertCmd    ? std::pair{convert.model, convert.profile}
        : *downloadCmd ? std::pair{download.model, download.profile}
        : *printCmd    ? std::pair{print.model, print.profile}
        : *listCmd     ? std::pair{listModel, std::string()}
        : *densityCmd  ? std::pair{densityModel, std::string()}
        : *nvDeleteCmd ? std::pair{nvDelete.model, std::string()}
        : (*autoLogoCommands.top || *autoLogoCommands.bottom || *autoLogoCommands.show)
            ? std::pair{autoLogo.model, std::string()}
            : std::pair{query.model, std::string()};
    if (const int status = stampa::cli::CheckModelAndProfile(model, profile);
        status != stampa::cli::kDone)
        return status;

    if (*convertCmd) {
        convert.method = convertConversion.method;
        convert.tone = convertConversion.tone;
        return stampa::cli::RunConvert(convert);
    }
    if (*densityCmd)
        return stampa::cli::RunDensity(densityModel, densityTone);
    if (*listCmd)
        return stampa::cli::RunList(listModel, listJson);
    if (*portsCmd)
        return stampa::cli::RunPorts(portsJson);
    if (*profilesCmd)
        return stampa::cli::RunProfiles();
    if (*discoverCmd) {
        if (!discover.serialPort.empty())
            return stampa::cli::RunDiscoverSerial(discover);
        if (discover.range.empty()) {
            std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliDiscoverNeedsOne);
            return kUsage;
        }
        return stampa::cli::RunDiscoverNetwork(discover);
    }

    std::vector<stampa::LinkSettings> links;
    for (const std::string& text : linkTexts) {
        std::string error;
        const auto link = stampa::cli::ParseLinkArgument(text, error);
        if (!link) {
            std::fprintf(stderr, "stampa-cli: %s\n", error.c_str());
            return kUsage;
        }
        // The same printer twice would get two jobs at once on one connection.
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (stampa::LinkPortName(links[i]) == stampa::LinkPortName(*link)) {
                std::fprintf(stderr, "stampa-cli: %s\n",
                             stampa::FormatText(stampa::msg::kCliLinkTwice, linkTexts[i].c_str(),
                                                text.c_str())
                                 .c_str());
                return kUsage;
            }
        }
        links.push_back(*link);
    }
    if (*statusCmd || *nvCapacityCmd || *nvListCmd) {
        query.link = links.front();
        query.linkName = linkTexts.front();
        if (*statusCmd)
            return stampa::cli::RunStatus(query);
        return *nvCapacityCmd ? stampa::cli::RunNvCapacity(query) : stampa::cli::RunNvList(query);
    }
    if (*autoLogoCommands.top || *autoLogoCommands.bottom || *autoLogoCommands.show) {
        if (!FinishAutoLogoOptions(autoLogoCommands, autoLogo))
            return kUsage;
        autoLogo.links = links;
        autoLogo.linkNames = linkTexts;
        return stampa::cli::RunAutoLogo(autoLogo);
    }
    if (*nvCmd) {
        if (!nvDelete.all && (!ParseLogoNumbers(nvLogos, nvDelete.numbers) ||
                              nvDelete.numbers.empty() || !AllKeyNumbers(nvDelete.numbers))) {
            std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliBadNvNumbers);
            return kUsage;
        }
        nvDelete.link = links.front();
        return stampa::cli::RunNvDelete(nvDelete);
    }
    if (*downloadCmd) {
        download.links = links;
        download.linkNames = linkTexts;
        return download.plan ? stampa::cli::RunDownloadPlan(download)
                             : stampa::cli::RunDownload(download);
    }
    print.links = links;
    print.linkNames = linkTexts;
    if (print.calibration)
        return stampa::cli::RunCalibrationPrint(print);
    // Stored logos need their memory; a direct print needs its files.
    if (print.direct ? print.files.empty() : (memoryOption->count() == 0 || !print.files.empty())) {
        std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliPrintNeedsMemoryOrDirect);
        return kUsage;
    }
    if (print.noCut && !print.direct) {
        std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliNoCutNeedsDirect);
        return kUsage;
    }
    if (!ParseLogoNumbers(logos, print.logos)) {
        std::fprintf(stderr, "stampa-cli: %s\n", stampa::msg::kCliBadLogoList);
        return kUsage;
    }
    return stampa::cli::RunPrint(print);
}
