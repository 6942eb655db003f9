/*
 * Keeps the NV graphics list and its file, which is the stored-logo file name plus ".nv". An
 * entry's key number lives in its mode field, and any value outside 1..kLastNvKeyNumber falls back
 * to position + 1. RecordNvDownload rebuilds the list after a download with numbers 1, 2, 3 and so
 * on. ForgetNvNumbers drops entries by number, and the save functions write the list with those
 * numbers fixed into each record.
 */
#include "logos/nv_list.h"

#include <algorithm>
#include <cerrno>

#include "logos/stored_list.h"

namespace stampa {

std::string NvListFileName(const std::string& startDirectory, const std::string& model) {
    const std::string base = StoredLogoFileName(startDirectory, model);
    // An empty base stays empty, and the writers below turn it into an EINVAL failure.
    return base.empty() ? base : base + ".nv";
}

int NvNumberOf(const LogoEntry& entry, int position) {
    // For example, mode 5 keeps key 5, while mode 0 at position 2 gives key 3.
    return entry.mode >= 1 && entry.mode <= kLastNvKeyNumber ? entry.mode : position + 1;
}

int NvNumberAt(const CLogoList& list, int position) {
    LogoEntry entry;
    // Only the mode matters to NvNumberOf, so one locked read is enough.
    entry.mode = list.GetMode(position);
    return NvNumberOf(entry, position);
}

void RecordNvDownload(LogoStore& logos, const CLogoList& sent) {
    const std::vector<LogoEntry> entries = sent.Entries();
    logos.NvLogos.RemoveAll();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LogoEntry& e = entries[i];
        // The first sent logo gets key 1, the second key 2, and so on.
        logos.NvLogos.Append(static_cast<std::int32_t>(i), e.name, e.path, e.convertedPath, e.size,
                             e.width, e.height, static_cast<std::int32_t>(i + 1));
        logos.NvLogos.SetSource(static_cast<int>(i), e.source);
    }
}

void ForgetNvNumbers(LogoStore& logos, const std::vector<int>& numbers) {
    // Walking backwards means RemoveAt never shifts an entry not yet visited, so fallback numbers
    // from positions stay the same.
    for (int p = logos.NvLogos.Count() - 1; p >= 0; --p) {
        if (std::find(numbers.begin(), numbers.end(), NvNumberAt(logos.NvLogos, p)) !=
            numbers.end())
            logos.NvLogos.RemoveAt(p);
    }
}

namespace {

// The list's bytes with each record's key number kept.
std::vector<unsigned char> EncodeNvList(const CLogoList& list) {
    std::vector<LogoEntry> entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The fallback number is written into mode so the file keeps each record's key even if
        // entries move later.
        entries[i].mode = NvNumberOf(entries[i], static_cast<int>(i));
    }
    return EncodeLogoListFile(entries, true);
}

}  // namespace

RecordWrite SaveNvList(const LogoStore& logos) {
    const std::string file = NvListFileName(logos.StartDirectory, logos.PrinterModel);
    if (file.empty())
        return WrittenOrFailed(logos.PrinterModel, false, EINVAL);
    return WriteRecord(file, EncodeNvList(logos.NvLogos));
}

RecordWrite ForgetNvListNumbers(const std::string& startDirectory, const std::string& model,
                                const std::vector<int>& numbers) {
    const std::string file = NvListFileName(startDirectory, model);
    if (file.empty())
        return WrittenOrFailed(model, false, EINVAL);
    // The change starts from the list on disk, not the session's list; returning nullopt leaves
    // the file unwritten.
    return ChangeRecord(file, [&]() -> std::optional<std::vector<unsigned char>> {
        LogoStore onDisk;
        onDisk.StartDirectory = startDirectory;
        onDisk.PrinterModel = model;
        ReloadNvLogos(onDisk);
        const int before = onDisk.NvLogos.Count();
        ForgetNvNumbers(onDisk, numbers);
        if (onDisk.NvLogos.Count() == before)
            return std::nullopt;  // nothing to forget: the file stays untouched
        return EncodeNvList(onDisk.NvLogos);
    });
}

void ReloadNvLogos(LogoStore& logos) {
    // The list is cleared even without a model, so nothing from an earlier model is left behind.
    logos.NvLogos.RemoveAll();
    if (!logos.PrinterModel.empty()) {
        LoadLogoListInto(logos.NvLogos, NvListFileName(logos.StartDirectory, logos.PrinterModel));
    }
}

}  // namespace stampa
