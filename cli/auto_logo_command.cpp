// nv top, nv bottom, nv auto: the printer's automatic logos set, cancelled and
// shown, on every printer given at once.
#include <algorithm>
#include <cstdio>
#include <future>

#include "cli/cli_io.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_report.h"
#include "transfer/auto_logo.h"
#include "workflows/connect.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

struct LinkAnswer {
    int status = kDone;
    Json object;
    std::vector<std::string> lines;  // the text output
};

AutoLogoChange ChangeOf(const AutoLogoOptions& o) {
    AutoLogoChange change;
    const AutoLogoSetting setting{!o.off, o.off ? std::string() : o.key, o.align,
                                  o.action == AutoLogoOptions::Action::Top ? o.lines : 0};
    if (o.action == AutoLogoOptions::Action::Top) {
        change.top = setting;
        change.atPowerOn = o.atPowerOn;
    } else {
        change.bottom = setting;
    }
    return change;
}

Json SettingJson(const std::optional<AutoLogoSetting>& s, bool confirmed, bool top) {
    Json object = {{"key", s && s->set ? Json(s->key) : Json()},
                   {"align", s && s->set ? Json(LogoAlignName(s->align)) : Json()}};
    if (top)
        object["lines"] = s && s->set ? Json(s->lines) : Json();
    object["confirmed"] = s.has_value() && confirmed;
    return object;
}

// "top 01 center lines 0", "bottom none", "bottom unknown", with "(unconfirmed)".
std::string SettingLine(const char* place, const std::optional<AutoLogoSetting>& s, bool confirmed,
                        bool top) {
    std::string line = place;
    if (!s)
        return line + " unknown";
    if (!s->set)
        line += " none";
    else
        line += " " + s->key + " " + LogoAlignName(s->align) +
                (top ? " lines " + std::to_string(s->lines) : std::string());
    return confirmed ? line : line + " (unconfirmed)";
}

void Describe(const AutoLogoView& view, LinkAnswer& answer) {
    const KnownAutoLogos& k = view.known;
    answer.object["top"] = SettingJson(k.top, view.topConfirmed, true);
    answer.object["bottom"] = SettingJson(k.bottom, view.bottomConfirmed, false);
    answer.object["atPowerOn"] = k.atPowerOn ? Json(*k.atPowerOn) : Json();
    answer.lines = {SettingLine("top", k.top, view.topConfirmed, true),
                    SettingLine("bottom", k.bottom, view.bottomConfirmed, false)};
    if (k.atPowerOn)
        answer.lines.push_back(std::string("power-on ") + (*k.atPowerOn ? "on" : "off") +
                               (view.powerOnConfirmed ? "" : " (unconfirmed)"));
}

// One printer: connect, show or change, close.
LinkAnswer OnLink(const AutoLogoOptions& o, const Session& start, const LinkSettings& link,
                  const std::string& name, CliOperator& op) {
    LinkAnswer answer;
    Session printer;
    printer.Operator = &op;
    CopyPick(start, printer);
    const OutcomeCapture outcome(printer);
    answer.object = {{"link", name}, {"ok", false}};
    const bool opened = Connect(printer, ModelOrDefault(o.model), link) == LinkOpenResult::Opened;
    if (opened) {
        if (o.action == AutoLogoOptions::Action::Show) {
            const AutoLogoView view = LearnAutoLogos(printer, true);
            if (!AutoLogoAskingFailed(printer, view)) {
                Describe(view, answer);
                answer.object["ok"] = true;
            }
        } else {
            const AutoLogoResult result = ChangeAutoLogos(printer, ChangeOf(o));
            answer.object["ok"] = result.ok;
            answer.object["nvWrites"] = result.nvWrites;
            if (result.ok) {
                Describe(result.after, answer);
                answer.lines.insert(answer.lines.begin(), outcome.Last());
            }
        }
    }
    answer.status = answer.object["ok"] ? kDone
                    : opened            ? std::max(Outcome(op), int{kRefused})
                                        : kCommunicationFailure;
    if (!answer.object["ok"]) {
        LinkJobResult failure;
        NoteFailure(failure, op, printer);
        answer.object["message"] = failure.message;
        answer.object["reason"] = failure.reason.empty() ? Json() : Json(failure.reason);
        answer.lines = {failure.detail};
        if (op.SawWarning() && !op.ToldWhere() && !o.json && o.links.size() == 1)
            ExplainLinkFailure(printer);
    }
    CloseLink(printer);
    return answer;
}

}  // namespace

int RunAutoLogo(const AutoLogoOptions& o) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    std::vector<LinkAnswer> answers;
    if (o.links.size() == 1) {
        answers.push_back(OnLink(o, session, o.links[0], o.linkNames[0], op));
    } else {
        // Every printer at once, each with its own session and quiet operator.
        std::vector<std::future<LinkAnswer>> jobs;
        for (std::size_t i = 0; i < o.links.size(); ++i)
            jobs.push_back(std::async(std::launch::async, [&o, &session, i] {
                CliOperator quiet(true, true);
                return OnLink(o, session, o.links[i], o.linkNames[i], quiet);
            }));
        for (auto& job : jobs)
            answers.push_back(job.get());
    }
    int status = kDone;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        status = std::max(status, answers[i].status);
        if (o.json) {
            PrintJson(answers[i].object);
            continue;
        }
        const bool alone = answers.size() == 1;
        if (alone && answers[i].status != kDone)
            continue;  // already said on stderr
        for (const std::string& line : answers[i].lines)
            std::printf("%s%s\n", alone ? "" : (o.linkNames[i] + "  ").c_str(), line.c_str());
    }
    ShutDown(session);
    return status;
}

}  // namespace stampa::cli
