/*
 * Implements the list, ports and profiles subcommands. Each command class registers its options on
 * a CLI11 subcommand, and its Run passes them to a free function. That function prints either
 * plain lines or a single JSON object on stdout. RunList reloads the FLASH and NV logo lists kept
 * for a model. RunPorts gathers serial port names, USB devices and spooler printers. RunProfiles
 * prints the program's profile database. The Declare functions add the commands to the shared
 * command list.
 */
#include "cli/commands.h"

#include <cstdio>
#include <filesystem>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/json_report.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "link/serial/serial_link.h"
#include "link/spooler/spooler_link.h"
#include "link/usb/usb_library.h"
#include "link/usb/usb_link.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "workflows/config_file.h"
#include "workflows/memory_lists.h"
#include "workflows/printer_profiles.h"

namespace stampa::cli {

namespace {

// `numbers` runs parallel to `entries`, so it needs at least as many elements; each row shows the
// number, name, size in pixels, size in kilobytes and path.
void PrintLogoLines(const std::vector<LogoEntry>& entries,
                    const std::vector<std::string>& numbers) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LogoEntry& e = entries[i];
        std::printf("%3s  %-24s %5u x %-5u %4d K  %s\n", numbers[i].c_str(), e.name.c_str(),
                    e.width, e.height, KiloBytes(e.size), e.path.c_str());
    }
}

// Produces one JSON object per entry, pairing each entry with the number at the same index.
Json LogosJson(const MemoryListing& listing) {
    Json logos = Json::array();
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        const LogoEntry& e = listing.entries[i];
        logos.push_back({{"number", listing.numbers[i]},
                         {"name", e.name},
                         {"width", e.width},
                         {"height", e.height},
                         {"bytes", e.size},
                         {"path", e.path}});
    }
    return logos;
}

}  // namespace

int RunList(const std::string& model, bool json) {
    Session session;
    std::error_code error;
    // The error_code overload does not throw: if the current folder cannot be read, it yields an
    // empty path.
    session.logos.StartDirectory = Utf8Of(std::filesystem::current_path(error));
    session.logos.PrinterModel = ModelOrDefault(model);
    // Both lists are reloaded before any listing is made, because PrintListing reads them from the
    // session.
    ReloadStoredFlashLogos(session.logos);
    ReloadNvLogos(session.logos);
    // The FLASH listing is made once and used by both outputs; the NV listing is made separately
    // in each branch.
    const MemoryListing flash = PrintListing(session, kFlashMemory);
    if (json) {
        PrintJson({{"model", session.logos.PrinterModel},
                   {"flash", LogosJson(flash)},
                   {"flashUnknown", session.logos.StoredFlashUnknown.load()},
                   {"nv", LogosJson(PrintListing(session, kNvMemory))}});
        return kDone;
    }
    // When the FLASH contents are unknown, a notice replaces the counted heading, but the FLASH
    // entries are still printed after it.
    if (session.logos.StoredFlashUnknown)
        std::printf("%s\n",
                    FormatText(msg::kCliFlashUnknown, session.logos.PrinterModel.c_str()).c_str());
    else
        std::printf("%s\n", FormatText(CountedText(msg::kCliStoredList, std::ssize(flash.entries)),
                                       session.logos.PrinterModel.c_str(),
                                       static_cast<int>(flash.entries.size()))
                                .c_str());
    PrintLogoLines(flash.entries, flash.numbers);
    const MemoryListing nv = PrintListing(session, kNvMemory);
    // The NV heading and rows appear only when NV holds entries, while the FLASH heading always
    // appears.
    if (!nv.entries.empty()) {
        std::printf("%s\n", FormatText(CountedText(msg::kCliNvList, std::ssize(nv.entries)),
                                       session.logos.PrinterModel.c_str(),
                                       static_cast<int>(nv.entries.size()))
                                .c_str());
        PrintLogoLines(nv.entries, nv.numbers);
    }
    return kDone;
}

int RunPorts(bool json) {
    Json serial = Json::array(), usb = Json::array(), drivers = Json::array();
    for (const auto& [name, device] : SerialPortMap())
        serial.push_back({{"link", "serial:" + name}, {"device", device}});
    // If binding fails, the USB list stays empty and the text output says that the libraries were
    // not loaded. Unbinding happens only after a bind that succeeded.
    const bool usbBound = BindUsbLibrary();
    if (usbBound) {
        for (int device : UsbProbeDevices())
            usb.push_back("usb:" + std::to_string(device));
        UnbindUsbLibrary();
    }
    // The base driver name from the working configuration filters the spooler printers and is also
    // shown in the text heading.
    const std::string base = ReadWorkingConfiguration({}).baseDriverName;
    bool ok = false;
    // `ok` starts false and tells whether the spooler answered; it is reported as spoolerAsked.
    const auto printers = QualifyingPrinters(base, &ok);
    if (json) {
        for (const std::string& name : printers)
            drivers.push_back("driver:" + name);
        PrintJson({{"serial", serial},
                   {"usb", usb},
                   {"usbLibrary", usbBound},
                   {"driver", drivers},
                   {"spoolerAsked", ok},
                   {"network", "tcp:HOST[:PORT]"}});
        return kDone;
    }
    // The text output calls SerialPortMap a second time rather than reusing the JSON array.
    for (const auto& [name, device] : SerialPortMap()) {
        std::printf("serial:%s  %s\n", name.c_str(), device.c_str());
    }
    std::printf("usb:");
    if (usbBound) {
        // The USB names shown in text are the strings already stored in the JSON array, for
        // example "usb:2".
        for (const Json& device : usb)
            std::printf(" %s", device.get<std::string>().c_str());
    } else {
        std::printf(" (%s)", Localize(msg::kLibrariesNotLoaded));
    }
    std::printf("\n");
    std::printf("driver (names containing \"%s\"):", base.c_str());
    for (const std::string& name : printers)
        std::printf(" driver:%s", name.c_str());
    // The unreachable-spooler notice is appended to the end of the driver line only when the
    // spooler did not answer.
    std::printf("%s\n", ok ? "" : msg::kCliSpoolerUnreachable);
    std::printf("%s\n", msg::kCliNetworkPorts);
    return kDone;
}

namespace {

// Gives "?" for a missing value; otherwise formats the value with `format`, which must match T,
// into at most 31 characters: a widthMm of 72.0 with "%g" gives "72".
template <typename T>
std::string KnownOr(const std::optional<T>& value, const char* format) {
    if (!value)
        return "?";
    char text[32];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

// Feature("raster", true) gives "raster:yes", and an unknown value gives "raster:?".
std::string Feature(const char* name, const std::optional<bool>& has) {
    return std::string(name) + ":" + (has ? (*has ? "yes" : "no") : "?");
}

}  // namespace

int RunProfiles() {
    const ProfileDatabase profiles = ProgramProfiles();
    // A database error is reported on stderr with kRefused, and no profile is printed.
    if (!profiles.error.empty()) {
        std::fprintf(stderr, "stampa-cli: %s\n", profiles.error.c_str());
        return kRefused;
    }
    for (const PrinterProfile& p : profiles.profiles) {
        // One row per profile: id, vendor, width in dots and in millimetres, then three
        // image-command features.
        std::printf("%-18s %-16s %5s dots %6s mm  %s %s %s\n", p.id.c_str(), p.vendor.c_str(),
                    KnownOr(p.widthDots, "%d").c_str(), KnownOr(p.widthMm, "%g").c_str(),
                    Feature("graphics", p.graphics).c_str(),
                    Feature("raster", p.bitImageRaster).c_str(),
                    Feature("column", p.bitImageColumn).c_str());
    }
    return kDone;
}
namespace {

class ListCommand final : public Command {
  public:
    explicit ListCommand(CLI::App& app)
        : Command(app.add_subcommand(
              "list", "What is known to be stored in FLASH and NV graphics for a model")) {
        App()->add_option("--model", model_, "Printer model (default: Stampa.ini's, or RP-820)");
        App()->add_flag("--json", json_, "The lists as one JSON object on stdout");
    }
    // Only the model is passed on; the profile is always empty for list.
    std::pair<std::string, std::string> ModelAndProfile() const override { return {model_, {}}; }
    int Run(const SharedOptions&) override { return RunList(model_, json_); }

  private:
    std::string model_;
    bool json_ = false;
};

// Neither PortsCommand nor ProfilesCommand overrides ModelAndProfile.
class PortsCommand final : public Command {
  public:
    explicit PortsCommand(CLI::App& app)
        : Command(app.add_subcommand(
              "ports", "Serial port mapping, USB devices present, spooler printers")) {
        App()->add_flag("--json", json_, "The ports as one JSON object on stdout");
    }
    int Run(const SharedOptions&) override { return RunPorts(json_); }

  private:
    bool json_ = false;
};

class ProfilesCommand final : public Command {
  public:
    explicit ProfilesCommand(CLI::App& app)
        : Command(app.add_subcommand(
              "profiles",
              "Printer profiles: id, vendor, paper width in dots and mm, image commands")) {}
    int Run(const SharedOptions&) override { return RunProfiles(); }
};

}  // namespace

void DeclareListCommand(CLI::App& app, CommandList& commands) {
    commands.push_back(std::make_unique<ListCommand>(app));
}

// Ports is registered before profiles.
void DeclarePortsAndProfilesCommands(CLI::App& app, CommandList& commands) {
    commands.push_back(std::make_unique<PortsCommand>(app));
    commands.push_back(std::make_unique<ProfilesCommand>(app));
}

}  // namespace stampa::cli
