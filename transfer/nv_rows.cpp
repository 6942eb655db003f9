/*
 * Builds the rows of the NV key view and forgets keys. Without the printer's key list, the rows
 * are the model's NV list in order. With it, each printer key gets one row: named from the record
 * of what was sent to this printer, else from the NV list only when the record names no key at
 * all, else as unknown. ForgetNvKeys removes keys from the NV list and from the printer record
 * together.
 */
#include "transfer/nv_rows.h"

#include <algorithm>

#include "logos/bitmap_reader.h"
#include "logos/nv_list.h"
#include "protocol/commands.h"

namespace stampa {
namespace {

std::vector<NvRow> ListRows(const LogoStore& logos) {
    std::vector<NvRow> rows;
    const std::vector<LogoEntry> entries = logos.NvLogos.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        rows.push_back({NvKeyOf(NvNumberOf(entries[i], static_cast<int>(i))), entries[i]});
    return rows;
}

}  // namespace

std::vector<NvRow> NvRows(const Session& session) {
    std::vector<NvRow> listed = ListRows(session.logos);
    const auto printerKeys = session.known.PrinterNvKeys();
    if (!printerKeys) {
        return listed;
    }
    // What was sent to this printer names its keys; the model's NV list (what
    // the last download to any printer of the model left) only where the
    // record names none of them (written by an earlier version).
    const std::map<std::string, NvSentLogo> sent = session.known.PrinterNvLogos();
    // One named entry anywhere stops every fallback to the NV list, so a key the record does not
    // name shows as unknown.
    const bool recordNames =
        std::any_of(sent.begin(), sent.end(), [](const auto& s) { return !s.second.name.empty(); });
    std::vector<NvRow> rows;
    for (const std::string& key : *printerKeys) {
        const auto own = sent.find(key);
        if (own != sent.end() && !own->second.name.empty()) {
            LogoEntry entry;
            entry.name = own->second.name;
            entry.width = own->second.width;
            entry.height = own->second.height;
            // The size is recomputed from width and height as a 1-bit image.
            entry.size = OneBitImageSize(static_cast<std::int32_t>(entry.width),
                                         static_cast<std::int32_t>(entry.height));
            rows.push_back({key, entry});
            continue;
        }
        const auto known = std::find_if(listed.begin(), listed.end(),
                                        [&key](const NvRow& row) { return row.key == key; });
        const bool fromList = known != listed.end() && !recordNames;
        NvRow row{key, fromList ? known->entry : LogoEntry{}};
        if (!fromList)
            row.entry.name = std::string(kUnknownNvName);
        rows.push_back(std::move(row));
    }
    return rows;
}

// With all set, every listed key is forgotten and keys is ignored.
void ForgetNvKeys(Session& session, const std::vector<std::string>& keys, bool all) {
    const auto gone = [&](const std::string& key) {
        return all || std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    std::vector<int> numbers;
    const std::vector<LogoEntry> entries = session.logos.NvLogos.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int number = NvNumberOf(entries[i], static_cast<int>(i));
        if (gone(NvKeyOf(number)))
            numbers.push_back(number);
    }
    ForgetNvNumbers(session.logos, numbers);
    session.known.ForgetPrinterNvKeys(gone);
}

}  // namespace stampa
