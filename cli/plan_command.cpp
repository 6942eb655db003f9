// stampa-cli download --plan: what the download would do on every printer —
// the checks and the plan the download button makes before its question —
// with nothing stored in any printer and nothing written in the working
// folder (pictures are brought in and converted in a folder of their own).
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "cli/cli_io.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_report.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/utf8_path.h"
#include "transfer/download_plan.h"
#include "transfer/nv_download.h"
#include "workflows/config_file.h"
#include "workflows/connect.h"
#include "workflows/download.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

// A folder of this run's own, removed when the plan is done.
class ScratchFolder {
  public:
    // The folder name carries the steady clock's tick count. Errors from finding the temporary
    // folder or creating the directory go into `error` and are not checked.
    ScratchFolder() {
        std::error_code error;
        path_ = std::filesystem::temp_directory_path(error) /
                ("stampa-plan-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(path_, error);
    }
    // Removes the folder and everything converted into it. The error_code overload keeps a failed
    // removal from throwing.
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    std::string Path() const { return Utf8Of(path_); }

  private:
    std::filesystem::path path_;
};

// Three JSON arrays of NV key strings: those to define, those to keep and those to delete.
struct Keys {
    Json define = Json::array(), keep = Json::array(), remove = Json::array();
};

// Dropped keys go only to `remove`. A planned logo goes to `keep` when unchanged and to `define`
// otherwise. A DeleteThenDefine logo's key appears in both `define` and `remove`.
Keys KeysOf(const NvPlan& plan) {
    Keys keys;
    for (const std::string& key : plan.dropped)
        keys.remove.push_back(key);
    for (const NvPlannedLogo& logo : plan.logos) {
        const std::string key = NvKeyOf(logo.number);
        (logo.action == NvAction::Unchanged ? keys.keep : keys.define).push_back(key);
        if (logo.action == NvAction::DeleteThenDefine)
            keys.remove.push_back(key);
    }
    return keys;
}

// Keys are joined with single spaces, so ["a","b"] gives "a b"; an empty array gives "-".
std::string Joined(const Json& keys) {
    std::string text;
    for (const auto& key : keys)
        text += (text.empty() ? "" : " ") + key.get<std::string>();
    return text.empty() ? "-" : text;
}

// One printer's plan: its JSON object, and its line.
int PlanOnLink(const DownloadOptions& o, const Session& picked, const LinkSettings& link,
               const std::string& name, CliOperator& op) {
    // The time covers connecting and planning, and it is taken before the link is closed.
    const auto start = std::chrono::steady_clock::now();
    Session printer;
    // The caller chooses the operator: the shared one for a single plain run, or a quiet one per
    // link.
    printer.channel.Operator = &op;
    CopyPick(picked.logos, printer.logos);
    LinkOutcome outcome;
    outcome.link = name;
    std::optional<DownloadPlan> plan;
    const bool opened = Connect(printer, ModelOrDefault(o.model), link) == LinkOpenResult::Opened;
    // A plan is made only when the link opened and NV graphics are allowed for this memory;
    // otherwise `plan` stays empty and the failure is noted below.
    if (opened && NvGraphicsAllowed(printer.logos, o.memory, o.force))
        plan = PlanDownload(printer,
                            {o.memory, o.replaceAll ? NvStrategy::ReplaceAll : NvStrategy::Sync});
    outcome.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.ok = plan.has_value();
    if (plan) {
        outcome.bytes = plan->bytes;
        if (plan->nv)
            outcome.nv = NvWriteCounts{plan->nv->Defined(), plan->nv->Unchanged(),
                                       plan->nv->Deleted(), plan->nv->NvWrites()};
    } else {
        // NoteFailure fills in the message, reason and detail from what the operator saw and from
        // the link.
        LinkJobResult failure;
        NoteFailure(failure, op, printer.link);
        outcome.message = failure.message;
        outcome.reason = failure.reason;
        outcome.detail = failure.detail;
    }
    // Success gives kDone, and a link that never opened gives kCommunicationFailure. An opened
    // link without a plan gives the operator's outcome, but never less than kRefused by value.
    const int status = outcome.ok ? kDone
                       : !opened  ? kCommunicationFailure
                                  : std::max(Outcome(op), int{kRefused});
    // The link is closed before the plan is printed, so the report does not wait on the printer.
    CloseLink(printer);
    Json object = OutcomeJson(outcome);
    object["planned"] = true;
    std::string line;
    // An NV plan adds its key lists and its delete-all and printer-known flags. With replace-all,
    // the text line shows "all" instead of the delete list.
    if (plan && plan->nv) {
        const Keys keys = KeysOf(*plan->nv);
        object["define"] = keys.define;
        object["keep"] = keys.keep;
        object["delete"] = keys.remove;
        object["deleteAll"] = plan->nv->replaceAll;
        object["confirmed"] = plan->nv->printerKnown;
        line = FormatText(msg::kCliPlanNv, Joined(keys.define).c_str(), Joined(keys.keep).c_str(),
                          plan->nv->replaceAll ? "all" : Joined(keys.remove).c_str(),
                          plan->nv->NvWrites(), plan->bytes);
    } else if (plan) {
        // Any memory other than FLASH is labelled "ram" here.
        object["memory"] = o.memory == kFlashMemory ? "flash" : "ram";
        object["logos"] = plan->logos;
        line = FormatText(msg::kCliPlanWhole, TextsOf(o.memory).name, plan->logos, plan->bytes);
    }
    if (o.json)
        PrintJson(object);
    else
        std::printf("%s  %s\n", name.c_str(), outcome.ok ? line.c_str() : outcome.detail.c_str());
    return status;
}

}  // namespace

// Checks and picks the files once, then plans each link in turn on this thread, not in parallel.
// The result is the largest status of all the links.
int RunDownloadPlan(const DownloadOptions& o) {
    CliOperator op(o.yes);
    Session session;
    if (!StartUp(session))
        return kRefused;
    // The scratch folder becomes the picture cache before the files are picked, so the pictures
    // are converted there. Because it is destroyed at return, it is removed after ShutDown.
    const ScratchFolder scratch;
    session.logos.PictureCache = scratch.Path();
    UsePrinterRules(session.logos, o.profile, o.strictWidth, o.family);
    UseConversionOptions(session.logos, o.conversion);
    if (!PickFiles(session, o.files)) {
        ShutDown(session);
        return kRefused;
    }
    int status = kDone;
    for (std::size_t i = 0; i < o.links.size(); ++i) {
        // A fresh quiet operator is made for each link. It is used when there are several links or
        // --json is given; otherwise the shared operator `op` is used.
        CliOperator quiet(o.yes, o.links.size() > 1 || o.json);
        status = std::max(status, PlanOnLink(o, session, o.links[i], o.linkNames[i],
                                             o.links.size() > 1 || o.json ? quiet : op));
    }
    ShutDown(session);
    return status;
}

}  // namespace stampa::cli
