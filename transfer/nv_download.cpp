/*
 * Prepares, sends, checks and records an NV graphics download. PrepareNvDownload gathers the
 * picked logos' definitions, the NV list held before, the sent record and, where the link can
 * read, the printer's keys and capacity. It then has PlanNvDownload decide what to define, keep or
 * delete, and adds automatic-logo cancels and warnings. SendNvPlan writes the plan, and
 * MissingNvKeys asks afterwards which planned keys the printer lacks. RecordNvDownloadPlan or
 * RecordNvFleetDownload then update the NV list and the sent record. ForgetWhatThePlanWrites
 * clears record entries the plan overwrites, and NvStreamBytes totals the bytes on the link.
 */
#include "transfer/nv_download.h"

#include <algorithm>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "link/port.h"
#include "link/send.h"
#include "link/senders.h"
#include "logos/logo_store.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "transfer/auto_logo.h"
#include "transfer/download_plan.h"
#include "transfer/printer_holder.h"
#include "transfer/printer_queries.h"

namespace stampa {
namespace {

bool Contains(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Logo numbers are 1-based positions in the selection. A true-colour logo is converted first, so
// its converted path exists before its definition is read. A definition that cannot be read leaves
// the digest unset.
std::vector<NvPlannedLogo> PickedDefinitions(Session& session) {
    std::vector<NvPlannedLogo> logos;
    for (int i = 0; i < session.logos.SelectedLogos.Count(); ++i) {
        ConvertIfTrueColor(session, i);
        NvPlannedLogo logo;
        logo.number = i + 1;
        logo.bytes = NvDefinitionBytes(session.logos.SelectedLogos.GetWidth(i),
                                       session.logos.SelectedLogos.GetHeight(i));
        if (const auto definition =
                ReadNvDefinition(session.logos.SelectedLogos.GetConvertedPath(i), i + 1))
            logo.digest = definition->Digest();
        logos.push_back(logo);
    }
    return logos;
}

// Pairs each entry of the previously downloaded NV list with its number (from NvNumberOf, given
// the entry's index) and the size of its definition.
std::vector<NvHeldLogo> HeldLogos(const LogoStore& logos) {
    std::vector<NvHeldLogo> held;
    const std::vector<LogoEntry> entries = logos.NvLogos.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        held.push_back({NvNumberOf(entries[i], static_cast<int>(i)),
                        NvDefinitionBytes(entries[i].width, entries[i].height)});
    return held;
}

// The printer's keys and free capacity, asked afresh; each left unknown
// where the printer does not answer. A printer that does not tell its keys is
// not asked for its capacity either: the plan could not use it, and a silent
// printer would hold the operator for each question's wait. Garbled when an
// answer came that cannot be understood.
QueryResult AskThePrinter(KnownPrinter& known, PortHandleValue handle, NvPlanInput& in) {
    std::vector<std::string> keys;
    // When the keys get no usable answer, that result is returned at once, and both the keys and
    // the capacity stay unknown in `in`.
    if (const QueryResult asked = QueryNvKeys(handle, keys); asked != QueryResult::Answered)
        return asked;
    in.printerKeys = std::move(keys);
    long long total = 0;
    long long free = 0;
    // Total is asked first, and free only when total was answered. Both are stored only when both
    // answered, so this function never stores one without the other.
    QueryResult asked = QueryNvCapacity(handle, false, total);
    if (asked == QueryResult::Answered)
        asked = QueryNvCapacity(handle, true, free);
    if (asked == QueryResult::Answered) {
        known.NvCapacityTotal = total;
        known.NvCapacityFree = free;
        in.freeBytes = free;
    }
    return asked;
}

// A record's write, said to the operator when it failed: the file and the reason.
bool Said(OperatorChannel& channel, const RecordWrite& write) {
    // A failed write is shown as information with the file and its reason. The caller still gets
    // the failure back.
    if (!write.ok)
        ShowInformation(channel,
                        FormatText(msg::kNvListNotSaved, write.file.c_str(), write.reason.c_str()));
    return write.ok;
}

// What the record keeps of a logo sent: its name and size.
NvSentLogo SentLogo(const LogoEntry& entry) {
    return {entry.name, entry.width, entry.height};
}

bool SendDefinition(PortHandleValue handle, const NvDefinition& definition) {
    // Both writes are attempted even when the head fails. The result is true only if both
    // succeeded.
    const bool headSent = Send(handle, definition.head).ok;
    const bool rowsSent = Send(handle, definition.rows).ok;
    return headSent && rowsSent;
}

}  // namespace

NvPlan PrepareNvDownload(Session& session, PortHandleValue handle, bool replaceAll) {
    NvPlanInput in;
    in.replaceAll = replaceAll;
    in.link = AskRecordHolder(session);  // the printer where it tells who it is
    in.sent = LoadNvSent(session.logos.StartDirectory, session.logos.PrinterModel);
    in.logos = PickedDefinitions(session);
    in.previous = HeldLogos(session.logos);
    // Asked for "delete all" too: a printer whose answers cannot be understood
    // is sent nothing, and one that tells its keys is checked after the writes.
    const bool garbled =
        PortCanRead(handle) && AskThePrinter(session.known, handle, in) == QueryResult::Garbled;
    // A total known from any earlier answer on this connection bounds the plan, even when this
    // call's questions went unanswered.
    if (session.known.NvCapacityTotal >= 0) {
        in.totalBytes = session.known.NvCapacityTotal.load();
    }
    NvPlan plan = PlanNvDownload(in);
    plan.printerNotUnderstood = garbled;
    // A key redefined in place keeps its automatic logo, which then prints
    // the new graphic on every receipt: the question says so.
    std::vector<std::string> replaced;
    // Collects the keys to be redefined in place, for the automatic-logo warnings below.
    for (const NvPlannedLogo& logo : plan.logos) {
        if (logo.action == NvAction::DeleteThenDefine)
            replaced.push_back(NvKeyOf(logo.number));
    }
    // Automatic logos are asked only when something will be deleted or redefined: a full replace,
    // dropped keys, or keys redefined in place. The block runs only when the keys were understood,
    // so the assignment there cannot hide an earlier garbled answer.
    if (!garbled && (plan.replaceAll || !plan.dropped.empty() || !replaced.empty())) {
        const AutoLogoView autoLogos = LearnAutoLogosBeforeDeletes(session);
        plan.printerNotUnderstood = autoLogos.asked == QueryResult::Garbled;
        plan.autoLogoCancels = AutoLogosOnKeys(autoLogos, plan.dropped, plan.replaceAll);
        plan.autoLogoNotice = AutoLogoCancelNotice(autoLogos, plan.autoLogoCancels);
        plan.autoLogoWarnings =
            AutoLogoKeyWarnings(autoLogos, replaced, plan.dropped, plan.replaceAll);
    }
    return plan;
}

std::vector<int> NvNumbersThePlanWrites(const NvPlan& plan) {
    // A number counts as written when the plan replaces all, drops its key, or plans anything but
    // Unchanged for it. With logo 2 planned as DeleteThenDefine and the key of number 5 dropped,
    // the result is {2, 5}.
    std::vector<int> numbers;
    for (int number = 1; number <= kLastNvKeyNumber; ++number) {
        const std::string key = NvKeyOf(number);
        const bool written =
            plan.replaceAll || Contains(plan.dropped, key) ||
            std::any_of(plan.logos.begin(), plan.logos.end(), [number](const NvPlannedLogo& l) {
                return l.number == number && l.action != NvAction::Unchanged;
            });
        if (written)
            numbers.push_back(number);
    }
    return numbers;
}

RecordWrite ForgetWhatThePlanWrites(const NvPlan& plan, const std::string& startDirectory,
                                    const std::string& model) {
    // Without a printer model, neither the sent record nor the NV list is touched.
    if (model.empty())
        return WrittenOrFailed(model, true, 0);
    const std::vector<int> numbers = NvNumbersThePlanWrites(plan);
    const RecordWrite sent =
        UpdateNvSent(startDirectory, model, [&plan, &numbers](NvSentRecord& record) {
            // A full replace first forgets every key recorded for this link, then the written
            // numbers one by one.
            if (plan.replaceAll)
                record.ForgetAllOf(plan.link);  // every key of the printer goes
            for (int number : numbers)
                record.Forget(NvKeyOf(number), plan.link);
        });
    // The NV list numbers are forgotten only after the sent record was written. A failed record
    // write returns at once and leaves the list as it was.
    if (!sent.ok)
        return sent;
    return ForgetNvListNumbers(startDirectory, model, numbers);
}

long long NvStreamBytes(const NvPlan& plan) {
    // Each single delete is counted at the size of the delete for key 01. Cancels add one line
    // feed, plus one cancel per place at the size of the top-place cancel. Delete-all and each
    // in-place redefine add their own commands.
    const auto deleteOne = static_cast<long long>(DeleteNvGraphicCommand("01")->size());
    long long bytes = plan.bytesSent + deleteOne * static_cast<long long>(plan.dropped.size());
    if (!plan.autoLogoCancels.empty())
        bytes += static_cast<long long>(LineFeedCommand().size() +
                                        CancelAutoLogoCommand(AutoLogoPlace::Top).size() *
                                            plan.autoLogoCancels.size());
    if (plan.replaceAll)
        bytes += static_cast<long long>(DeleteAllNvGraphicsCommand().size());
    for (const NvPlannedLogo& logo : plan.logos) {
        if (logo.action == NvAction::DeleteThenDefine)
            bytes += deleteOne;
    }
    return bytes;
}

bool SendNvPlan(const std::vector<LogoEntry>& logos, PortHandleValue handle, NvPlan& plan,
                const std::function<void(int)>& onLogo) {
    if (logos.size() < plan.logos.size())
        return false;  // a plan for other logos than these
    // Order on the link: cancels, then delete-all when replacing, then the dropped keys. After the
    // first failure, the remaining deletes are skipped by short-circuit.
    bool ok = SendAutoLogoCancels(handle, plan.autoLogoCancels) &&
              (!plan.replaceAll || SendDeleteAllNvGraphics(handle) != 0);
    for (const std::string& key : plan.dropped)
        ok = ok && SendDeleteNvGraphic(handle, key) != 0;
    for (std::size_t i = 0; ok && i < plan.logos.size(); ++i) {
        NvPlannedLogo& logo = plan.logos[i];
        // Progress is reported for every logo, unchanged ones included, before anything is sent
        // for it.
        onLogo(static_cast<int>(i));
        if (logo.action == NvAction::Unchanged)
            continue;
        // A failed in-place delete or an unreadable definition returns at once, and whatever was
        // sent before it stays on the printer.
        if (logo.action == NvAction::DeleteThenDefine &&
            SendDeleteNvGraphic(handle, NvKeyOf(logo.number)) == 0)
            return false;
        const auto definition = ReadNvDefinition(logos[i].convertedPath, logo.number);
        if (!definition)
            return false;
        // The plan keeps the digest of the definition actually sent. RecordNvDownloadPlan writes
        // that digest to the record.
        logo.digest = definition->Digest();
        ok = SendDefinition(handle, *definition);
    }
    return ok;
}

QueryResult MissingNvKeys(PortHandleValue handle, const NvPlan& plan,
                          std::vector<std::string>& missing) {
    std::vector<std::string> keys;
    // `missing` is cleared only once the printer answered, so without an answer the caller's
    // vector is left as it was. Every planned logo is checked, unchanged ones too.
    if (const QueryResult asked = QueryNvKeys(handle, keys, kAnswerAfterNvWritesMs);
        asked != QueryResult::Answered)
        return asked;
    missing.clear();
    for (const NvPlannedLogo& logo : plan.logos) {
        if (!Contains(keys, NvKeyOf(logo.number)))
            missing.push_back(NvKeyOf(logo.number));
    }
    return QueryResult::Answered;
}

bool RecordNvDownloadPlan(Session& session, const NvPlan& plan,
                          const std::vector<std::string>& missing) {
    // The NV list is first set from the whole selection. Numbers the printer reported missing are
    // then forgotten from it.
    RecordNvDownload(session.logos, session.logos.SelectedLogos);
    std::vector<int> gone;
    for (const NvPlannedLogo& logo : plan.logos) {
        if (Contains(missing, NvKeyOf(logo.number)))
            gone.push_back(logo.number);
    }
    ForgetNvNumbers(session.logos, gone);
    // Without a printer model, nothing is saved to disk and the result is true.
    if (session.logos.PrinterModel.empty()) {
        return true;
    }
    const bool listSaved = Said(session.channel, SaveNvList(session.logos));
    // Merged into the record as it is on disk now: what other processes
    // recorded for their links meanwhile stays. A record not written keeps the
    // keys forgotten before the download: safe.
    const std::vector<LogoEntry> picked = session.logos.SelectedLogos.Entries();
    const RecordWrite sent = UpdateNvSent(
        session.logos.StartDirectory, session.logos.PrinterModel, [&](NvSentRecord& record) {
            // A missing key is forgotten for this link, and an unchanged logo keeps its record
            // entry. The i < picked.size() test skips plan entries beyond the current selection.
            for (std::size_t i = 0; i < plan.logos.size(); ++i) {
                const NvPlannedLogo& logo = plan.logos[i];
                const std::string key = NvKeyOf(logo.number);
                if (Contains(missing, key))
                    record.Forget(key, plan.link);
                else if (logo.action != NvAction::Unchanged && i < picked.size())
                    record.Replace(key, {plan.link}, logo.digest, SentLogo(picked[i]));
            }
        });
    // Both saves were attempted, and each failure was shown to the operator, before the results
    // are combined.
    return Said(session.channel, sent) && listSaved;
}

bool RecordNvFleetDownload(Session& session, const std::vector<std::string>& okHolders, bool all,
                           bool replaceAll) {
    // The NV list is reloaded first, so HeldLogos below reads what is on disk now.
    ReloadNvLogos(session.logos);
    const int count = session.logos.SelectedLogos.Count();
    std::vector<std::string> beyond;  // keys of the previous list past the new one
    // Keys held before past the new count are collected: holding 6 and picking 4 gives the keys of
    // 5 and 6.
    for (const NvHeldLogo& held : HeldLogos(session.logos)) {
        if (held.number > count)
            beyond.push_back(NvKeyOf(held.number));
    }
    // Digests are read before the record update. A logo whose definition cannot be read is
    // forgotten for every holder instead of recorded.
    std::vector<std::optional<std::uint64_t>> digests;
    for (int i = 0; i < count; ++i) {
        const auto definition =
            ReadNvDefinition(session.logos.SelectedLogos.GetConvertedPath(i), i + 1);
        digests.push_back(definition ? std::optional(definition->Digest()) : std::nullopt);
    }
    const RecordWrite sent = UpdateNvSent(
        session.logos.StartDirectory, session.logos.PrinterModel, [&](NvSentRecord& record) {
            // For each holder that took the download, a full replace forgets all its keys, and the
            // keys beyond the new list are forgotten too.
            for (const std::string& holder : okHolders) {
                if (replaceAll)
                    record.ForgetAllOf(holder);
                for (const std::string& key : beyond)
                    record.Forget(key, holder);
            }
            const std::vector<LogoEntry> picked = session.logos.SelectedLogos.Entries();
            for (int i = 0; i < count; ++i) {
                // One Replace records the key for all successful holders at once, with the logo's
                // name and size.
                if (digests[i]) {  // all hold it now
                    record.Replace(NvKeyOf(i + 1), okHolders, *digests[i],
                                   SentLogo(picked[static_cast<std::size_t>(i)]));
                    continue;
                }
                for (const std::string& holder : okHolders)
                    record.Forget(NvKeyOf(i + 1), holder);
            }
        });
    bool listSaved = true;
    // The local NV list is rewritten only when `all` is set.
    if (all) {
        RecordNvDownload(session.logos, session.logos.SelectedLogos);
        listSaved = Said(session.channel, SaveNvList(session.logos));
    }
    return Said(session.channel, sent) && listSaved;
}

std::string NvPlanSummary(const NvPlan& plan) {
    // CountedText picks the message form for the write count. An automatic-logo notice, where
    // there is one, is appended after the separator.
    const std::string summary =
        FormatText(CountedText(msg::kNvDownloadSummary, plan.NvWrites()), plan.Defined(),
                   plan.Unchanged(), plan.Deleted(), plan.NvWrites());
    return plan.autoLogoNotice.empty()
               ? summary
               : summary + Localize(msg::kOutcomePartSeparator) + plan.autoLogoNotice;
}

}  // namespace stampa
