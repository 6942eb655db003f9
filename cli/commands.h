// The commands of stampa-cli. Each returns the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "link/link_open.h"
#include "protocol/printer_family.h"
#include "transfer/memory.h"

namespace stampa::cli {

// --method and --tone where given: they win over Stampa.ini's Method= and
// Density=; nullopt: the model's settings, or the picture's default.
struct ConversionOptions {
    std::optional<int> method;
    std::optional<int> tone;  // hundredths of the gamma
};

struct ConvertOptions {
    std::string input;
    std::string output;  // -o: the 1-bit BMP's path; empty: beside the input
    std::optional<int> method;
    std::optional<int> tone;
    int contrast = 0;
    int brightness = 0;
    bool fitWidth = false;  // scale a logo wider than the paper down to it first
    std::string model;      // whose paper (default: Stampa.ini's)
    std::string profile;    // a printer profile's id instead of the model's
};

struct DownloadOptions {
    std::vector<LinkSettings> links;  // more than one: every printer at once
    std::vector<std::string> linkNames;
    stampa::Memory memory = kFlashMemory;
    std::string model;  // empty: the configuration's default model
    bool yes = false;
    bool replaceAll = false;  // NV graphics: delete all first, define every logo
    std::vector<std::string> files;
    std::string profile;       // a printer profile's id instead of the model's
    bool strictWidth = false;  // refuse a logo wider than the paper instead of asking
    bool force = false;        // NV graphics even where the profile says the printer has none
    bool json = false;         // one JSON object per printer on stdout
    bool plan = false;         // say what it would do, write nothing anywhere
    ConversionOptions conversion;
    std::optional<PrinterFamily> family;  // --family: wins over Stampa.ini's Family=
};

struct PrintOptions {
    std::vector<LinkSettings> links;
    std::vector<std::string> linkNames;
    stampa::Memory memory = kFlashMemory;
    std::string model;
    std::vector<int> logos;  // the numbers the print page shows; empty: all
    int scaling = 0;
    bool label = false;
    LogoAlign align = LogoAlign::Left;  // ESC a before each logo where not left
    std::string profile;
    bool strictWidth = false;
    // --direct: the files printed with GS v 0, converted with --method and
    // --tone (by default each picture's default, transfer/conversion_choice.h);
    // nothing stored in the printer.
    bool direct = false;
    std::vector<std::string> files;
    ConversionOptions conversion;
    bool calibration = false;  // the density strips instead of logos (on the first link)
    bool noCut = false;        // --direct: the receipt is not cut at its end
    bool json = false;
    std::optional<PrinterFamily> family;  // --family: wins over Stampa.ini's Family=
};

struct NvDeleteOptions {
    LinkSettings link;
    std::string model;
    bool all = false;
    std::vector<int> numbers;  // the NV list's key numbers
    bool yes = false;
    std::optional<PrinterFamily> family;  // --family: wins over Stampa.ini's Family=
};

// nv top / nv bottom / nv auto: the printer's automatic logos, on one printer or many.
struct AutoLogoOptions {
    enum class Action { Show, Top, Bottom } action = Action::Show;
    std::vector<LinkSettings> links;
    std::vector<std::string> linkNames;
    std::string model;
    std::string key;  // the NV graphic's key; --off: none
    bool off = false;
    LogoAlign align = LogoAlign::Left;
    int lines = 0;                  // the top logo's n
    std::optional<bool> atPowerOn;  // the top logo printed at power-on too; nullopt: unchanged
    bool json = false;
    std::optional<PrinterFamily> family;  // --family: wins over Stampa.ini's Family=
};

// discover: network printers in a range of addresses, or a serial printer's settings.
struct DiscoverOptions {
    std::string range;       // --scan: A.B.C.D/N
    int port = 9100;         // --port
    std::string serialPort;  // --serial: as --link serial: takes it
    bool json = false;
};

// A question to one printer.
struct QueryOptions {
    LinkSettings link;
    std::string linkName;  // as given, for --json
    std::string model;     // names the NV list whose names `nv list` shows
    bool json = false;
};

// kDone when --model and --profile (each when given) name a known model and
// profile; else kUsage, after naming the value and the nearest known names.
int CheckModelAndProfile(const std::string& model, const std::string& profile);

int RunConvert(const ConvertOptions& options);
// The model's density, or `tone` kept as its Density= where given.
int RunDensity(const std::string& model, const std::string& tone);
int RunCalibrationPrint(const PrintOptions& options);
int RunDownload(const DownloadOptions& options);
int RunDownloadPlan(const DownloadOptions& options);
int RunPrint(const PrintOptions& options);
int RunNvDelete(const NvDeleteOptions& options);
int RunAutoLogo(const AutoLogoOptions& options);
int RunDiscoverNetwork(const DiscoverOptions& options);
int RunDiscoverSerial(const DiscoverOptions& options);
int RunList(const std::string& model, bool json = false);
int RunStatus(const QueryOptions& options);
int RunNvCapacity(const QueryOptions& options);
int RunNvList(const QueryOptions& options);
int RunPorts(bool json = false);
// One line a printer profile: id, vendor, width in dots and mm, the three image features.
int RunProfiles();

}  // namespace stampa::cli
