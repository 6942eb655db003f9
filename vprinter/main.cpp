// stampa-vprinter: an ESC/POS receipt printer on the other end of every link
// Stampa offers, which stores logos and renders what it prints to PNG.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <QGuiApplication>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "common/printer_profiles.h"
#include "vprinter/flash_state.h"
#include "vprinter/printer.h"
#include "vprinter/render.h"
#include "vprinter/serial_line.h"
#include "vprinter/server.h"

namespace {

// Renders the logo and saves it as outDir/name. On failure it prints an error and returns false,
// and both loops in ShowFlash stop at the first file that cannot be written. On success it prints
// the logo's size in dots to stdout.
bool WriteLogoPng(const std::string& outDir, const std::string& name,
                  const vprinter::RasterLogo& logo) {
    if (!vprinter::RenderLogo(logo).save(QString::fromStdString(outDir + "/" + name))) {
        std::fprintf(stderr, "stampa-vprinter: cannot write %s/%s\n", outDir.c_str(), name.c_str());
        return false;
    }
    std::printf("%s: %d x %d dots\n", name.c_str(), logo.WidthDots(), logo.HeightDots());
    return true;
}

// Every stored logo as a PNG: flash-NNN.png by number, nv-KK.png by key.
int ShowFlash(const std::string& statePath, const std::string& outDir) {
    // An empty result means the file could not be read as a FLASH state file, and the command
    // exits with 1 before creating any folder.
    const auto logos = vprinter::LoadStoredLogos(statePath);
    if (!logos) {
        std::fprintf(stderr, "stampa-vprinter: %s is not a FLASH state file\n", statePath.c_str());
        return 1;
    }
    // This overload throws std::filesystem::filesystem_error when the folder cannot be made; it is
    // not reported through the return value.
    std::filesystem::create_directories(outDir);
    for (std::size_t i = 0; i < logos->flash.size(); ++i) {
        char name[32];
        // Numbering starts at 1 and is zero-padded to three digits, so the first logo becomes
        // flash-001.png.
        std::snprintf(name, sizeof name, "flash-%03zu.png", i + 1);
        if (!WriteLogoPng(outDir, name, logos->flash[i]))
            return 1;
    }
    for (const auto& [key, graphic] : logos->nv) {
        std::string safeKey;
        // The cast keeps std::isalnum defined for bytes above 0x7F. Each byte that is not a letter
        // or digit becomes '_', so a key "a/" is written as nv-a_.png.
        for (char c : key)
            safeKey += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        // The NV graphic is turned into a RasterLogo first, so FLASH logos and NV graphics share
        // one renderer.
        if (!WriteLogoPng(outDir, "nv-" + safeKey + ".png", graphic.ToLogo()))
            return 1;
    }
    return 0;
}

int Decode(const std::string& streamPath, const std::string& outDir, const std::string& statePath,
           const vprinter::PrinterOptions& printerOptions) {
    std::ifstream in(streamPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "stampa-vprinter: cannot read %s\n", streamPath.c_str());
        return 1;
    }
    // Reads the whole capture into memory at once. Binary mode with istreambuf_iterator takes
    // every byte as it is, with no newline translation or whitespace skipping.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    vprinter::PrinterState state(printerOptions, statePath);
    // LoadFlash is false only when the state file exists and is damaged, so a missing file starts
    // empty.
    if (!state.LoadFlash()) {
        std::fprintf(stderr, "stampa-vprinter: %s is not a FLASH state file\n", statePath.c_str());
        return 1;
    }
    std::filesystem::create_directories(outDir);
    int number = 0;
    bool ok = true;
    // One Session reads the entire capture as if it were a single connection. Answers to the
    // host's questions are discarded because no host is listening, and log lines go to stderr.
    vprinter::Session session(
        state, [](const std::vector<std::uint8_t>&) {},
        [&](vprinter::Receipt&& r) {
            // The write comes before `&& ok`, so every receipt is still written after an earlier
            // failure; ok only records that some write failed. Receipts are numbered from 1 in the
            // order they finish.
            ok = vprinter::WriteReceiptFiles(outDir, ++number, r, printerOptions.paperWidth) && ok;
        },
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    session.Feed(bytes.data(), bytes.size());
    // End drops an incomplete trailing command and flushes the pending line. A last receipt with
    // content but no cut or FF is still written.
    session.End();
    std::printf("%d receipts written to %s\n", number, outDir.c_str());
    return ok ? 0 : 1;
}

}  // namespace

namespace {

// The printer a profile describes: its paper width where known, and no NV
// graphics where it says it has none. False, said, for an unknown profile.
bool UseProfile(const std::string& id, vprinter::PrinterOptions& printer) {
    const stampa::ProfileDatabase profiles = stampa::ProgramProfiles();
    // Find returns null for an unknown id; profiles.error is printed next to it and may be empty.
    const stampa::PrinterProfile* p = profiles.Find(id);
    if (p == nullptr) {
        std::fprintf(stderr, "stampa-vprinter: no printer profile %s %s\n", id.c_str(),
                     profiles.error.c_str());
        return false;
    }
    // A profile without a width keeps the current paper width, either the default or
    // --paper-width.
    if (p->widthDots)
        printer.paperWidth = *p->widthDots;
    // noGraphics becomes true only where the profile explicitly says false, so a profile that says
    // nothing about graphics leaves NV graphics available.
    printer.noGraphics = p->graphics == false;
    printer.maker = p->vendor;
    printer.modelName = p->name;
    return true;
}

}  // namespace

namespace {

// Every printer has a serial number of its own: one kept with its state file
// (the same printer again after a restart), else one of this run's.
std::string OwnSerialNumber(const std::string& statePath) {
    // With no state path, the process id and the steady clock make a number that changes every
    // run. With a path, the absolute form of the path is hashed, so reusing the same state file
    // gives the same serial number across restarts.
    const std::size_t seed =
        statePath.empty()
            ? std::hash<std::string>{}(
                  std::to_string(::getpid()) + ":" +
                  std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))
            : std::hash<std::string>{}(std::filesystem::absolute(statePath).string());
    char text[16];
    // The low 32 bits become eight upper-case hex digits after "VP". A seed ending in 0x00ABCDEF
    // gives "VP00ABCDEF", which is 10 characters plus the NUL and fits in 16.
    std::snprintf(text, sizeof text, "VP%08X", static_cast<unsigned>(seed & 0xFFFFFFFFu));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    // Set only when the variable is unset, so a platform chosen by the user is kept. It must
    // happen before QGuiApplication is constructed, because the platform is picked at
    // construction.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // renders to files; needs no display
    }
    QGuiApplication app(argc, argv);

    CLI::App cli{"stampa-vprinter: a virtual ESC/POS receipt printer for Stampa",
                 "stampa-vprinter"};
    // With no subcommand the program runs as a server; at most one subcommand is accepted.
    cli.require_subcommand(0, 1);
    cli.set_version_flag("--version", std::string("stampa-vprinter ") + STAMPA_VERSION_TEXT);
    vprinter::ServerOptions options;
    cli.add_option("--serial", options.serialLinks,
                   "Link PATH to a pseudo-terminal (a serial printer)");
    cli.add_option("--usb", options.usbDevices, "Create a FIFO at DIR/lpN (USB printer device N)");
    cli.add_option("--tcp", options.tcpListen,
                   "Raw print server on [HOST:]PORT (loopback by default)");
    cli.add_option("--lpt-sim", options.lptSims,
                   "Create a simulated parallel port at FILE (DLPORTIO_SIM)");
    cli.add_option("--state", options.statePath,
                   "File keeping the FLASH logos and NV graphics between runs");
    cli.add_option(
           "--out", options.outDir,
           "Folder for receipt-NNNN.png and .txt, and commands.log (what each connection sent)")
        ->capture_default_str();
    cli.add_option("--paper-width", options.printer.paperWidth,
                   "Paper width in dots (576, or 384 for 58 mm)")
        ->capture_default_str()
        ->check(CLI::Range(64, 4096));
    std::string profile;
    cli.add_option("--profile", profile,
                   "A printer profile (stampa-cli profiles): its paper width, its maker and name "
                   "(GS I); no GS ( L where it "
                   "has no NV graphics");
    cli.add_flag("--no-status", options.printer.noStatus, "Never answer a question");
    std::optional<std::string> serialNumber;
    cli.add_option("--serial-number", serialNumber,
                   "What GS I 68 answers; \"\" for none (default: one of its own, kept with "
                   "--state)");
    cli.add_flag("--no-auto-logo", options.printer.noAutoLogo,
                 "Know no FS ( E (automatic logos): skip it, answer nothing");
    std::string family = "escpos";
    cli.add_option("--family", family,
                   "escpos, or star-line: a Star printer in Star Line Mode (registered logos, "
                   "raster mode; ESC/POS's own commands skipped and logged)")
        ->check(CLI::IsMember({"escpos", "star-line"}))
        ->capture_default_str();
    cli.add_option("--serial-rate", options.serialLine.rate,
                   "The serial side's rate: bytes sent at another are garbled (default: any)");
    cli.add_option("--serial-flow", options.serialLine.flow,
                   "The serial side's handshake: none, rts/cts, dtr/dsr, xon/xoff (default: any)")
        ->check([](const std::string& flow) {
            return vprinter::KnownFlow(flow) ? std::string() : "none, rts/cts, dtr/dsr or xon/xoff";
        });
    cli.add_flag("--paper-out", options.printer.paperOut, "Report the paper end");
    cli.add_flag("--paper-near-end", options.printer.paperNearEnd, "Report the paper near its end");
    cli.add_flag("--cover-open", options.printer.coverOpen, "Report the cover open");
    cli.add_flag("--offline", options.printer.offline, "Report the printer offline");
    cli.add_option("--nv-capacity", options.printer.nvCapacity,
                   "Bytes of NV graphics the printer holds")
        ->capture_default_str()
        ->check(CLI::Range(0LL, 1LL << 40));
    cli.add_option("--stall-after", options.stallAfter, "Stop reading a connection after N bytes");
    cli.add_option("--drop-after", options.dropAfter, "Close a connection after N bytes");
    cli.add_option("--drop-after-log", options.dropAfterLog,
                   "Close a connection once a command's log line holds TEXT");
    cli.add_flag("--garbage-answers", options.garbageAnswers,
                 "Answer every question with FFh bytes only (a broken line)");
    cli.add_option("--capture", options.capturePath, "Append every received byte to FILE");

    // The subcommands have their own --state and --out variables, separate from the server's
    // options.
    std::string showState, showOut = ".";
    auto* show = cli.add_subcommand(
        "show-flash", "Write every stored logo as flash-NNN.png and every NV graphic as nv-KK.png");
    show->add_option("--state", showState, "FLASH state file")->required();
    show->add_option("--out", showOut, "Output folder")->capture_default_str();

    std::string stream, decodeOut = ".", decodeState;
    auto* decode = cli.add_subcommand("decode", "Render a captured byte stream offline");
    decode->add_option("stream", stream, "Captured stream")->required();
    decode->add_option("--out", decodeOut, "Output folder")->capture_default_str();
    decode->add_option("--state", decodeState, "FLASH state file to start from and update");
    // This writes the same field as the top-level --paper-width, and Decode passes it on to the
    // printer.
    decode->add_option("--paper-width", options.printer.paperWidth, "Paper width in dots");

    // CLI11_PARSE returns from main on a parse error, and after printing help or the version.
    CLI11_PARSE(cli, argc, argv);
    options.printer.starLine = family == "star-line";
    // The profile is applied after parsing, so its width, maker and name override --paper-width.
    // An unknown profile exits with 2.
    if (!profile.empty() && !UseProfile(profile, options.printer))
        return 2;
    // OwnSerialNumber uses the top-level --state, not a subcommand's. An explicit --serial-number
    // "" gives an empty serial, and PrinterInfo then leaves GS I 68 unanswered.
    options.printer.serialNumber = serialNumber.value_or(OwnSerialNumber(options.statePath));
    // The subcommands are handled before the link check, so they need no --serial, --usb, --tcp or
    // --lpt-sim.
    if (show->parsed())
        return ShowFlash(showState, showOut);
    if (decode->parsed())
        return Decode(stream, decodeOut, decodeState, options.printer);
    // Running as a server needs at least one link; otherwise the program exits with 2, the same
    // code as a bad profile.
    if (options.serialLinks.empty() && options.usbDevices.empty() && options.tcpListen.empty() &&
        options.lptSims.empty()) {
        std::fprintf(stderr,
                     "stampa-vprinter: give at least one of --serial, --usb, --tcp, --lpt-sim\n");
        return 2;
    }
    return vprinter::RunServer(options);
}
