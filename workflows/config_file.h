// The configuration file "Stampa.ini": the printer models offered, the name
// that identifies the maker's printer queues, and the network printer's
// address and port. Read only, with the private
// profile rules: section and key names in any case, a missing key takes its
// default, numbers are read from the leading digits of the value.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace stampa {

inline constexpr const char* kConfigFileName = "Stampa.ini";
inline constexpr int kMaxModels = 100;

struct PrinterModelEntry {
    std::string name;     // [Pos<i>] Name, default "RP-820"
    int width = 1;        // [Pos<i>] Width: the paper's dots; 1 (the default) or less: not given
    std::string profile;  // [Pos<i>] Profile: a printer profile's id (printer_profiles.h)
    bool cutter = true;   // [Pos<i>] Cutter: 0 for a printer without a cutter
    std::string method;   // [Pos<i>] Method: how its pictures are converted (a method's name)
    std::string density;  // [Pos<i>] Density: the tone of its conversions ("1.1")
    int section = 1;      // the i of its [Pos<i>]
    std::string family;   // [Pos<i>] Family: escpos, star-line; empty: not given
};

// How a model's pictures are converted, from its section and [Common].
struct ModelConversion {
    std::optional<int> method;  // the model's Method=, else [Common]'s; nullopt: none or unknown
    int tone = 100;             // the model's Density= in hundredths; 100 where not given
};

struct Configuration {
    int number = 1;                         // [Common] Number
    int defaultNumber = 1;                  // [Common] DefaultNumber (1-based)
    std::string baseDriverName = "RP-820";  // [Common] BaseDriverName
    std::vector<PrinterModelEntry> models;  // [Pos1] .. [Pos<Number>], at most 100
    // [Pos<i>] Names that are no valid model names (a path, "..", too long):
    // those models are left out, and named in a warning.
    std::vector<std::string> refusedNames;
    // Why the file was not read (not a regular file, larger than 1 MiB);
    // empty when it was read or is missing.
    std::string fileRefusal;
    std::string networkHost;        // [Network] Host: the network printer's address
    int networkPort = 9100;         // [Network] Port
    bool networkPortGiven = false;  // the file names the port (it wins over a remembered one)
    std::string language;           // [Common] Language: "zh", "en" or empty
    std::string method;             // [Common] Method: how pictures are converted (a method's name)

    // Position in `models` of the model selected at start: DefaultNumber - 1,
    // or the first model when DefaultNumber lies outside 1..Number.
    int DefaultModelIndex() const;
    std::string DefaultModel() const;
    // The entry of `model`; null when the file does not list it.
    const PrinterModelEntry* Model(const std::string& model) const;
    ModelConversion ConversionOf(const std::string& model) const;
};

// Reads the file; a missing or unreadable file gives every default (one model "RP-820").
Configuration ReadConfiguration(const std::string& path);

// "Stampa.ini" in the given folder.
std::string ConfigurationPath(const std::string& folder);

// "Stampa.ini" of the folder the program started in (a session's
// StartDirectory), read; never of the current folder, which a file dialog
// may have changed. Empty: the current folder (before start-up).
Configuration ReadWorkingConfiguration(const std::string& startDirectory);

// `model`, or the working directory's default model when it is empty.
std::string ModelOrDefault(const std::string& model);

// Sets `key` of `section` in the file at `path` to `value`: the key's line
// replaced where the section has it, else added at the section's end, else
// a new section added at the file's end (the file made where missing). Every
// other byte of the file stays as it was; the file is replaced whole, so a
// failure leaves it untouched. False when it cannot be read or written.
bool WriteConfigurationValue(const std::string& path, const std::string& section,
                             const std::string& key, const std::string& value);

// The section that holds `model`'s settings in the start directory's
// Stampa.ini ("Pos2"); "Pos1" for the one model of a missing file; empty when
// the file lists other models only.
std::string ModelSection(const std::string& startDirectory, const std::string& model);

}  // namespace stampa
