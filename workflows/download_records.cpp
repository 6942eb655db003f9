/*
 * Turns a finished job's DownloadResult into what the session believes the printer holds, and into
 * the files that keep it. RecordDownload handles one printer. Memories without an NV plan take the
 * sent logos as their held list and set their downloaded mark, reached through member pointers in
 * the memory's descriptor. An NV result goes to the NV plan's records, and only a fully Ok job
 * updates the capacity and write counts. RecordFleetDownload runs once after many printers and
 * records only for holders whose result was Ok.
 */
#include "workflows/download_records.h"

#include <algorithm>

#include "logos/logo_list.h"
#include "transfer/auto_logo.h"
#include "transfer/memory.h"
#include "transfer/nv_download.h"
#include "workflows/startup.h"

namespace stampa {

bool RecordDownload(Session& session, const DownloadResult& result) {
    if (!result.Wrote())
        return true;  // the keys forgotten before the writes stay forgotten
    // held, downloaded and storedFile are pointers to members, so one path serves every memory
    // kind; a non-null storedFile marks a memory whose list is also kept in a file.
    const MemoryDescriptor& d = Describe(result.memory);
    if (!result.nv) {
        SetLogoList(session.logos.*d.held, result.logos);
        session.*d.downloaded = true;
        if (d.storedFile != nullptr)
            session.logos.StoredFlashUnknown = false;  // the mark goes when the list is written
        // Bytes and seconds go into the session's throughput record for this link kind.
        session.RecordThroughput(result.linkKind, result.bytes, result.seconds);
        return true;
    }
    const NvPlan& plan = *result.nv;
    // The cancels and the NV plan are recorded even for a partly failed job; the missing keys are
    // passed so the record keeps only what arrived.
    RecordAutoLogoCancels(session, plan.autoLogoCancels);
    const bool saved = RecordNvDownloadPlan(session, plan, result.missingKeys);
    if (!result.Ok())
        return saved;  // some keys missing: what it holds is recorded, no more
    session.NvDownloaded = true;
    // A negative nvFree leaves the known free capacity as it was.
    if (result.nvFree >= 0)
        session.known.NvCapacityFree = result.nvFree;
    session.SetLastNvWrites({plan.Defined(), plan.Unchanged(), plan.Deleted(), plan.NvWrites()});
    session.RecordThroughput(result.linkKind, result.bytes, result.seconds);
    return saved;
}

bool RecordFleetDownload(Session& session, const std::vector<PrinterDownload>& printers) {
    // Also keeps front() below from being called on an empty vector.
    if (printers.empty())
        return true;
    std::vector<std::string> okHolders;
    for (const PrinterDownload& p : printers) {
        if (p.result.Ok())
            okHolders.push_back(p.holder);
    }
    // all is true only when every printer's result was Ok.
    const bool all = okHolders.size() == printers.size();
    // The first result's memory is taken as the memory of every printer.
    const Memory memory = printers.front().result.memory;
    const MemoryDescriptor& d = Describe(memory);
    if (d.storedFile != nullptr) {
        if (!all)
            return true;  // the printers' FLASH stays marked unknown
        // The pick becomes the held list, and the FLASH list is saved under the holders that
        // succeeded, here every printer.
        CopyLogoList(session.logos.SelectedLogos, session.logos.*d.held);
        return SaveFlashList(session, session.logos.PrinterModel, okHolders);
    }
    if (!d.addressedByKey)
        return true;  // RAM is forgotten when the printer is switched off
    // replaceAll is set when any printer's NV plan replaced everything, and is passed once for the
    // whole fleet.
    bool replaceAll = false;
    for (const PrinterDownload& p : printers) {
        if (p.result.Wrote() && p.result.nv) {
            RecordAutoLogoCancels(session, p.portName, p.result.nv->autoLogoCancels);
            replaceAll = replaceAll || p.result.nv->replaceAll;
        }
    }
    return RecordNvFleetDownload(session, okHolders, all, replaceAll);
}

}  // namespace stampa
