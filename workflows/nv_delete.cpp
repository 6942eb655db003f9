#include "workflows/nv_delete.h"

#include <algorithm>
#include <string>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "logos/nv_list.h"
#include "logos/stored_list.h"
#include "protocol/commands.h"
#include "transfer/auto_logo.h"
#include "transfer/job_failure.h"
#include "transfer/nv_rows.h"
#include "transfer/spooler_document.h"
#include "workflows/memory_lists.h"

namespace stampa {
namespace {

// "01、03" (Chinese) or "01, 03" (English).
std::string JoinedKeys(const std::vector<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys)
        joined += (joined.empty() ? "" : Localize(msg::kStatusSeparator)) + key;
    return joined;
}

}  // namespace

void RecordNvDelete(Session& session, const NvDeleteRequest& request) {
    const bool all = request.all;
    const std::vector<std::string>& keys = request.keys;
    RecordAutoLogoCancels(session, request.autoLogoCancels);
    ForgetNvKeys(session, keys, all);
    if (session.logos.PrinterModel.empty())
        return;
    // Merged into the list as it is on disk now: another process's download
    // meanwhile keeps its names.
    std::vector<int> numbers;
    for (int number = 1; number <= kLastNvKeyNumber; ++number) {
        if (all || std::find(keys.begin(), keys.end(), NvKeyOf(number)) != keys.end())
            numbers.push_back(number);
    }
    if (const RecordWrite saved =
            ForgetNvListNumbers(session.logos.StartDirectory, session.logos.PrinterModel, numbers);
        !saved.ok)
        ShowInformation(session.channel,
                        FormatText(msg::kNvListNotSaved, saved.file.c_str(), saved.reason.c_str()));
}

bool DeleteNvLogos(Session& session, bool all, std::vector<std::string> keys) {
    if (!session.link.PortConfigured) {
        ShowInformation(session.channel, msg::kSetPortFirst);
        return false;
    }
    if (!session.DownloadIdle) {
        ShowPlain(session.channel, msg::kDownloadRunning);
        return false;
    }
    if (!MemoryOffered(session, kNvMemory))
        return false;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::erase_if(keys, [](const std::string& key) { return !ValidNvKey(key); });
    if (!all && keys.empty()) {
        ShowInformation(session.channel, msg::kSelectRowsToDelete);
        return false;
    }
    // An automatic logo set on a key that goes is cancelled first: the printer
    // would otherwise keep a setting naming a graphic it no longer holds. The
    // question says so before anything goes.
    const AutoLogoView autoLogos = LearnAutoLogosBeforeDeletes(session);
    if (AutoLogoAskingFailed(session, autoLogos))
        return false;  // nothing deleted: a setting on a key that goes may be unknown
    const std::vector<AutoLogoPlace> cancels = AutoLogosOnKeys(autoLogos, keys, all);
    // The question names what goes, as the printer cannot give it back.
    const std::string named = JoinedKeys(keys);
    if (!AskOkCancel(session.channel,
                     AutoLogoKeyWarnings(autoLogos, {}, keys, all) +
                         (all ? Localize(msg::kAskDeleteAllNv)
                              : FormatText(CountedText(msg::kAskDeleteNvFormat, std::ssize(keys)),
                                           named.c_str())))) {
        return false;
    }
    const NvDeleteRequest request{all, keys, cancels};
    const PortHandleValue handle = session.link.PortHandle;
    return SendInSpoolerDocument(handle, session.link.PrintDocInfo, [&] {
        const JobError error = RunNvDelete(handle, request);
        const bool ok = error.fault == JobFault::None;
        if (ok) {
            RecordNvDelete(session, request);
            if (!cancels.empty())
                ShowPlain(session.channel, AutoLogoCancelNotice(autoLogos, cancels));
            ReportOutcome(session.channel,
                          all ? Localize(msg::kDeletedAllNv)
                              : FormatText(CountedText(msg::kDeletedNvFormat, std::ssize(keys)),
                                           named.c_str()));
        } else {
            ShowJobFailure(session.channel, msg::kCommunicationFailed, error);
        }
        return ok;
    });
}

}  // namespace stampa
