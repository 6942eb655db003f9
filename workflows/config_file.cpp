/*
 * Reads Stampa.ini into a Configuration through a Profile, a map from section to key to value, and
 * answers model lookups from it. ReadConfiguration checks the file first; a refused or missing
 * file leaves an empty profile, so every value takes its default. Each value is fetched by Text or
 * Number with its own fallback. The working-configuration helpers rebuild the path from the start
 * directory and re-read the file on every call, so ModelSection and ModelOrDefault see its current
 * contents.
 */
#include "workflows/config_file.h"

#include "common/bounded_file.h"
#include "common/utf8_path.h"
#include "link/network/network_link.h"
#include "logos/model_name.h"
#include "pixmelt/pixmelt_binding.h"
#include "workflows/config_profile.h"

#include <cstdlib>
#include <filesystem>
#include <map>

namespace stampa {
namespace {

// A matching pair of quotes is stripped, e.g. 'abc' gives abc, while a lone quote character is
// kept. The value is then cut to 99 characters.
std::string Text(const Profile& p, const char* section, const char* key, const char* fallback) {
    const auto s = p.find(section);
    if (s == p.end())
        return fallback;
    const auto k = s->second.find(key);
    if (k == s->second.end())
        return fallback;
    std::string v = k->second;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);  // surrounding quotes are not part of the value
    }
    return v.substr(0, 99);
}

// The fallback applies only when the key is absent. A present value is parsed by strtol, e.g.
// "12px" gives 12 and "abc" gives 0.
int Number(const Profile& p, const char* section, const char* key, int fallback) {
    const auto s = p.find(section);
    if (s == p.end() || s->second.find(key) == s->second.end())
        return fallback;
    return static_cast<int>(std::strtol(s->second.at(key).c_str(), nullptr, 10));
}

// Tells only whether the key is present, whatever its value; it separates a port the file gives
// from the default.
bool Names(const Profile& p, const char* section, const char* key) {
    const auto s = p.find(section);
    return s != p.end() && s->second.find(key) != s->second.end();
}

}  // namespace

// Counted against the models kept, not Number, e.g. 3 models with DefaultNumber 5 gives 0, and
// DefaultNumber 2 gives 1.
int Configuration::DefaultModelIndex() const {
    const int count = static_cast<int>(models.size());
    return (defaultNumber >= 1 && defaultNumber <= count) ? defaultNumber - 1 : 0;
}

// Empty when no model was kept, e.g. when every name was refused.
std::string Configuration::DefaultModel() const {
    return models.empty() ? std::string()
                          : models[static_cast<std::size_t>(DefaultModelIndex())].name;
}

// Returns the first exact, case-sensitive match.
const PrinterModelEntry* Configuration::Model(const std::string& model) const {
    for (const PrinterModelEntry& m : models) {
        if (m.name == model)
            return &m;
    }
    return nullptr;
}

// [Common]'s method is the base; the model's own Method= replaces it only when MethodByName knows
// it. The tone stays 100 unless Density= parses.
ModelConversion Configuration::ConversionOf(const std::string& model) const {
    ModelConversion conversion;
    conversion.method = MethodByName(method);
    if (const PrinterModelEntry* m = Model(model)) {
        if (const auto own = MethodByName(m->method))
            conversion.method = own;
        conversion.tone = ToneFromText(m->density).value_or(conversion.tone);
    }
    return conversion;
}

// Uses the model's [Pos<i>] number from the file, not its position in models, which refused names
// can shift.
std::string ModelSection(const std::string& startDirectory, const std::string& model) {
    const Configuration c = ReadWorkingConfiguration(startDirectory);
    const PrinterModelEntry* m = c.Model(model);
    return m != nullptr ? "Pos" + std::to_string(m->section) : std::string();
}

std::string ConfigurationPath(const std::string& folder) {
    return folder + "/" + kConfigFileName;
}

// An empty start directory uses the current path. A failure to get it leaves error set and unread,
// and the path then comes from an empty folder.
Configuration ReadWorkingConfiguration(const std::string& startDirectory) {
    std::error_code error;
    return ReadConfiguration(ConfigurationPath(
        startDirectory.empty() ? Utf8Of(std::filesystem::current_path(error)) : startDirectory));
}

std::string ModelOrDefault(const std::string& model) {
    return model.empty() ? ReadWorkingConfiguration({}).DefaultModel() : model;
}

Configuration ReadConfiguration(const std::string& path) {
    Configuration c;
    // A FIFO would hang the reader and a device flood it: such a file is not
    // read, and the defaults hold (said where the file is shown).
    const FileCheck check = CheckFileToRead(path, kMaxRecordFileBytes);
    c.fileRefusal = FileCheckRefusal(path, check, kMaxRecordFileBytes);
    // A refused file is never opened, so every lookup below falls back to its default.
    const Profile profile = check == FileCheck::Readable ? ReadProfile(path) : Profile{};
    c.number = Number(profile, "Common", "Number", 1);
    c.defaultNumber = Number(profile, "Common", "DefaultNumber", 1);
    c.baseDriverName = Text(profile, "Common", "BaseDriverName", "RP-820");
    // The loop stops at Number or kMaxModels, whichever is smaller; a Number below 1 gives no
    // models.
    for (int i = 1; i <= c.number && i <= kMaxModels; ++i) {
        const std::string section = "Pos" + std::to_string(i);
        const std::string name = Text(profile, section.c_str(), "Name", "RP-820");
        // A name that is a path would put the model's records outside the folder.
        if (!ValidModelName(name)) {
            c.refusedNames.push_back(name);
            continue;
        }
        // Cutter is true for any nonzero value; Width defaults to 1, meaning not given.
        c.models.push_back({name, Number(profile, section.c_str(), "Width", 1),
                            Text(profile, section.c_str(), "Profile", ""),
                            Number(profile, section.c_str(), "Cutter", 1) != 0,
                            Text(profile, section.c_str(), "Method", ""),
                            Text(profile, section.c_str(), "Density", ""), i,
                            Text(profile, section.c_str(), "Family", "")});
    }
    c.networkHost = Text(profile, "Network", "Host", "");
    c.networkPort = Number(profile, "Network", "Port", kDefaultNetworkPort);
    c.networkPortGiven = Names(profile, "Network", "Port");
    c.language = Text(profile, "Common", "Language", "");
    c.method = Text(profile, "Common", "Method", "");
    return c;
}

}  // namespace stampa
