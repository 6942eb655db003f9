/*
 * Keeps, per model, a map from (holder, key) to the digest and logo last sent, and turns it to and
 * from tab-separated text lines. LoadNvSent reads the model's ".sent" file beside the NV list.
 * UpdateNvSent reads that file, applies a change and writes it back inside ChangeRecord. Replace,
 * Forget and ForgetAllOf match holders through MayBeTheSamePrinter, while Find and LogosOf match
 * them exactly.
 */
#include "logos/nv_sent.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "common/bounded_file.h"
#include "logos/nv_list.h"
#include "logos/record_holder.h"

namespace stampa {
namespace {

constexpr char kHeading[] =
    "# Stampa: NV graphics sent, per printer: HOLDER, KEY, DIGEST[, WIDTH, HEIGHT, NAME]\n";

// At most five digits, so the largest value is 99999 and stoul cannot overflow; empty or non-digit
// text gives nothing.
std::optional<std::uint32_t> Dots(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::stoul(text));
}

// "W<TAB>H<TAB>NAME" after the digest; false when it cannot be read.
bool ParseLogo(const std::string& rest, NvSentLogo& logo) {
    const auto first = rest.find('\t');
    const auto second = first == std::string::npos ? first : rest.find('\t', first + 1);
    if (second == std::string::npos)
        return false;
    const auto width = Dots(rest.substr(0, first));
    const auto height = Dots(rest.substr(first + 1, second - first - 1));
    // The logo is filled even when a size cannot be read, but the false result makes ParseLine
    // drop the whole line.
    logo = {rest.substr(second + 1), width.value_or(0), height.value_or(0)};
    return width && height && !logo.name.empty();
}

bool ParseLine(const std::string& line, std::string& link, std::string& key, std::uint64_t& digest,
               NvSentLogo& logo) {
    const auto first = line.find('\t');
    const auto second = first == std::string::npos ? first : line.find('\t', first + 1);
    // The key must be exactly two characters and at least 16 must follow the second tab: in
    // "usb0\t01\t" followed by 16 hex digits, first is 4, second is 7 and the key is at 5..6.
    if (second == std::string::npos || line.size() - second - 1 < 16 || second - first - 1 != 2)
        return false;
    logo = {};
    // Anything past the digest must start with a tab and hold all three logo fields; otherwise the
    // line is not read.
    if (line.size() - second - 1 > 16 &&
        (line[second + 17] != '\t' || !ParseLogo(line.substr(second + 18), logo)))
        return false;
    link = line.substr(0, first);
    key = line.substr(first + 1, 2);
    digest = 0;
    // Only lowercase hex is taken, as Encode's PRIx64 writes it; an uppercase digit drops the
    // line.
    for (std::size_t i = second + 1; i < second + 17; ++i) {
        const char c = line[i];
        const int value =
            c >= '0' && c <= '9' ? c - '0' : (c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1);
        if (value < 0)
            return false;
        digest = digest << 4 | static_cast<std::uint64_t>(value);
    }
    return !link.empty();
}

}  // namespace

std::optional<std::uint64_t> NvSentRecord::Find(const std::string& link,
                                                const std::string& key) const {
    // An exact match on the holder; entries that may be the same printer are not consulted.
    const auto found = entries_.find({link, key});
    if (found == entries_.end())
        return std::nullopt;
    return found->second.digest;
}

std::map<std::string, NvSentLogo> NvSentRecord::LogosOf(const std::string& holder) const {
    std::map<std::string, NvSentLogo> logos;
    for (const auto& [where, sent] : entries_) {
        if (where.first == holder)
            logos[where.second] = sent.logo;
    }
    return logos;
}

void NvSentRecord::Replace(const std::string& key, const std::vector<std::string>& holders,
                           std::uint64_t digest, const NvSentLogo& logo) {
    // Every forget runs before any insert, because a later holder's Forget would otherwise erase
    // an entry just written for an earlier holder that may be the same printer.
    for (const std::string& holder : holders)
        Forget(key, holder);
    for (const std::string& holder : holders)
        entries_[{holder, key}] = {digest, logo};
}

void NvSentRecord::Forget(const std::string& key, const std::string& holder) {
    std::erase_if(entries_, [&](const auto& entry) {
        return entry.first.second == key && MayBeTheSamePrinter(entry.first.first, holder);
    });
}

void NvSentRecord::ForgetAllOf(const std::string& holder) {
    std::erase_if(entries_, [&holder](const auto& entry) {
        return MayBeTheSamePrinter(entry.first.first, holder);
    });
}

std::string NvSentRecord::Encode() const {
    std::string text = kHeading;
    for (const auto& [where, sent] : entries_) {
        // Such a line could not be split on reading, so the entry is not written.
        if (where.first.find_first_of("\t\r\n") != std::string::npos)
            continue;  // a name the file cannot hold is forgotten instead
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, sent.digest);
        text += where.first + "\t" + where.second + "\t" + hex;
        const NvSentLogo& logo = sent.logo;
        // Without a writable name the line keeps three fields and decodes with an empty logo.
        if (!logo.name.empty() && logo.name.find_first_of("\t\r\n") == std::string::npos)
            text += "\t" + std::to_string(logo.width) + "\t" + std::to_string(logo.height) + "\t" +
                    logo.name;
        text += "\n";
    }
    return text;
}

NvSentRecord NvSentRecord::Decode(const std::string& text) {
    NvSentRecord record;
    std::istringstream lines(text);
    std::string line, link, key;
    std::uint64_t digest = 0;
    NvSentLogo logo;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Comment lines, blank lines and unreadable lines are skipped; a later line for the same
        // holder and key replaces an earlier one.
        if (!line.empty() && line[0] != '#' && ParseLine(line, link, key, digest, logo))
            record.entries_[{link, key}] = {digest, logo};
    }
    return record;
}

std::string NvSentFileName(const std::string& startDirectory, const std::string& model) {
    const std::string list = NvListFileName(startDirectory, model);
    // An empty list name stays empty, which UpdateNvSent refuses with EINVAL.
    return list.empty() ? list : list + ".sent";
}

NvSentRecord LoadNvSent(const std::string& startDirectory, const std::string& model) {
    return model.empty()
               ? NvSentRecord{}
               : NvSentRecord::Decode(ReadRecordText(NvSentFileName(startDirectory, model)));
}

RecordWrite UpdateNvSent(const std::string& startDirectory, const std::string& model,
                         const std::function<void(NvSentRecord&)>& change) {
    const std::string file = NvSentFileName(startDirectory, model);
    if (file.empty())
        return WrittenOrFailed(model, false, EINVAL);
    return ChangeRecord(file, [&] {
        // The read happens inside the lock, so the record written back is the one on disk now, not
        // an earlier copy.
        NvSentRecord record = LoadNvSent(startDirectory, model);
        change(record);
        const std::string text = record.Encode();
        return std::optional(std::vector<unsigned char>(text.begin(), text.end()));
    });
}

}  // namespace stampa
