/*
 * Keeps, per model, the automatic logo settings Stampa set on each link and the printers that
 * stayed silent on them, as tab-separated text. Decode splits each line into fields and builds a
 * partial KnownAutoLogos from it. It merges that into the link's entry, so several lines for one
 * link combine and a later line wins for the same part. Silent lines go straight into their own
 * map. Encode writes the heading, then each link's known parts, then the silent holders.
 * UpdateAutoLogoRecord rereads the file inside ChangeRecord, applies the caller's change and
 * writes the encoded text back.
 */
#include "logos/auto_logo_record.h"

#include <cerrno>
#include <sstream>
#include <vector>

#include "common/bounded_file.h"
#include "logos/nv_list.h"

namespace stampa {
namespace {

constexpr char kHeading[] = "# Stampa: automatic top and bottom logos set, per link\n";

// Every tab splits, so empty fields are kept: "a\t\tb" gives {"a", "", "b"}, and a line without a
// tab gives one field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
        fields.push_back(line.substr(from, tab - from));
    fields.push_back(line.substr(from));
    return fields;
}

// "KEY ALIGN [LINES]" of a top or bottom line; "-" alone: cancelled.
std::optional<AutoLogoSetting> ParseSetting(const std::vector<std::string>& f, bool top) {
    // "-" is accepted only when it is the third and last field, and it gives the default setting,
    // which is the cancelled form.
    if (f.size() == 3 && f[2] == "-")
        return AutoLogoSetting{};
    // A top line carries an extra LINES field, so it has five fields where a bottom line has four.
    const std::size_t expected = top ? 5 : 4;
    if (f.size() != expected || !ValidNvKey(f[2]) || !LogoAlignNamed(f[3]))
        return std::nullopt;
    AutoLogoSetting setting{true, f[2], *LogoAlignNamed(f[3]), 0};
    if (top) {
        // The digit and length checks run before stoi, so stoi cannot throw: "040" reads as 40,
        // while "256" and "1000" are refused.
        if (f[4].empty() || f[4].size() > 3 || f[4].find_first_not_of("0123456789") != f[4].npos ||
            std::stoi(f[4]) > 255)
            return std::nullopt;
        setting.lines = std::stoi(f[4]);
    }
    return setting;
}

std::string SettingLine(const std::string& link, const char* place, const AutoLogoSetting& s,
                        bool top) {
    std::string line = link + "\t" + place + "\t";
    if (!s.set)
        return line + "-\n";
    line += s.key + "\t" + LogoAlignName(s.align);
    return line + (top ? "\t" + std::to_string(s.lines) : std::string()) + "\n";
}

}  // namespace

std::optional<SilentOnAutoLogos> AutoLogoRecord::Silent(const std::string& holder) const {
    const auto found = silent_.find(holder);
    return found == silent_.end() ? std::nullopt : std::optional(found->second);
}

void AutoLogoRecord::SetSilent(const std::string& holder,
                               const std::optional<SilentOnAutoLogos>& silent) {
    // A nullopt removes the holder instead of storing an empty entry.
    if (silent)
        silent_[holder] = *silent;
    else
        silent_.erase(holder);
}

KnownAutoLogos AutoLogoRecord::Find(const std::string& link) const {
    const auto found = links_.find(link);
    // A link not in the record gives an entry with every part unknown.
    return found == links_.end() ? KnownAutoLogos{} : found->second;
}

void AutoLogoRecord::Merge(const std::string& link, const KnownAutoLogos& known) {
    // operator[] adds the link even when `known` is all unknown; Encode then writes no lines for
    // it.
    KnownAutoLogos& entry = links_[link];
    if (known.top)
        entry.top = known.top;
    if (known.bottom)
        entry.bottom = known.bottom;
    if (known.atPowerOn)
        entry.atPowerOn = known.atPowerOn;
}

std::string AutoLogoRecord::Encode() const {
    std::string text = kHeading;
    for (const auto& [link, known] : links_) {
        // A tab, CR or LF in the name would break the line split when the file is read back, and
        // Decode skips lines with an empty first field.
        if (link.empty() || link.find_first_of("\t\r\n") != std::string::npos)
            continue;  // a name the file cannot hold is forgotten instead
        if (known.top)
            text += SettingLine(link, "top", *known.top, true);
        if (known.bottom)
            text += SettingLine(link, "bottom", *known.bottom, false);
        if (known.atPowerOn)
            text += link + "\tpower-on\t" + (*known.atPowerOn ? "on" : "off") + "\n";
    }
    for (const auto& [holder, silent] : silent_) {
        // The holder and the firmware are checked together because both become fields of the same
        // line.
        if (!holder.empty() &&
            (holder + silent.firmware).find_first_of("\t\r\n") == std::string::npos)
            text += holder + "\tsilent\t" + std::to_string(silent.since) + "\t" + silent.firmware +
                    "\n";
    }
    return text;
}

AutoLogoRecord AutoLogoRecord::Decode(const std::string& text) {
    AutoLogoRecord record;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Lines ending in CRLF are read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> f = Fields(line);
        // The shortest valid line, cancel or power-on, has three fields.
        if (f.size() < 3 || f[0].empty())
            continue;
        KnownAutoLogos known;
        if (f[1] == "top")
            known.top = ParseSetting(f, true);
        else if (f[1] == "bottom")
            known.bottom = ParseSetting(f, false);
        else if (f[1] == "power-on" && f.size() == 3 && (f[2] == "on" || f[2] == "off"))
            known.atPowerOn = f[2] == "on";
        else if (f[1] == "silent") {
            // At most 18 digits always fit in a long long, so stoll cannot overflow.
            if (f.size() == 4 && !f[2].empty() && f[2].size() <= 18 &&
                f[2].find_first_not_of("0123456789") == std::string::npos)
                record.silent_[f[0]] = {std::stoll(f[2]), f[3]};
            // The loop continues here so Merge is not called, which would otherwise add an empty
            // link entry named after the holder.
            continue;
        }
        record.Merge(f[0], known);
    }
    return record;
}

std::string AutoLogoFileName(const std::string& startDirectory, const std::string& model) {
    const std::string list = NvListFileName(startDirectory, model);
    // An empty list name stays empty, and UpdateAutoLogoRecord refuses it with EINVAL.
    return list.empty() ? list : list + ".auto";
}

AutoLogoRecord LoadAutoLogoRecord(const std::string& startDirectory, const std::string& model) {
    return AutoLogoRecord::Decode(ReadRecordText(AutoLogoFileName(startDirectory, model)));
}

RecordWrite UpdateAutoLogoRecord(const std::string& startDirectory, const std::string& model,
                                 const std::function<void(AutoLogoRecord&)>& change) {
    const std::string file = AutoLogoFileName(startDirectory, model);
    if (file.empty())
        return WrittenOrFailed(model, false, EINVAL);
    // The record is loaded inside the callback, so the change applies to the file as it stands at
    // that moment rather than to an earlier copy.
    return ChangeRecord(file, [&] {
        AutoLogoRecord record = LoadAutoLogoRecord(startDirectory, model);
        change(record);
        const std::string text = record.Encode();
        return std::optional(std::vector<unsigned char>(text.begin(), text.end()));
    });
}

}  // namespace stampa
