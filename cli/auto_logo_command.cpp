// nv top, nv bottom, nv auto: the printer's automatic logos set, cancelled and
// shown, on every printer given at once.
#include <algorithm>
#include <cstdio>
#include <future>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/command_support.h"
#include "cli/commands.h"
#include "cli/json_report.h"
#include "common/messages.h"
#include "protocol/commands.h"
#include "transfer/auto_logo.h"
#include "workflows/auto_logos.h"
#include "workflows/connect.h"
#include "workflows/startup.h"

namespace stampa::cli {
namespace {

// One printer's result is built apart from the others, so many printers can be handled at once and
// reported in order afterwards. status stays kDone until OnLink sets it.
struct LinkAnswer {
    int status = kDone;
    Json object;
    std::vector<std::string> lines;  // the text output
};

// One setting serves both places. --off gives an unset setting with no key, and lines are kept
// only for the top logo (0 otherwise). Only Top carries the power-on choice; every other action
// fills bottom. OnLink calls this only for changes, never for Show.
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

// Key, align and lines are JSON null both when the setting is unknown and when it is known to be
// unset. confirmed is true only for a known setting that was confirmed.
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
    // An unknown setting has already returned above, so it is never marked unconfirmed.
    return confirmed ? line : line + " (unconfirmed)";
}

// Fills the JSON object and the text lines from the same view, so --json and plain output report
// the same settings. The power-on line appears only when that setting is known.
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
    // Each printer gets a fresh session with the start session's logo pick copied in, so printers
    // handled at once share no session.
    LinkAnswer answer;
    Session printer;
    printer.channel.Operator = &op;
    CopyPick(start.logos, printer.logos);
    const OutcomeCapture outcome(printer);
    answer.object = {{"link", name}, {"ok", false}};
    // A failed connection leaves ok false, so the status below becomes kCommunicationFailure.
    const bool opened = Connect(printer, ModelOrDefault(o.model), link) == LinkOpenResult::Opened;
    if (opened) {
        if (o.action == AutoLogoOptions::Action::Show) {
            const AutoLogoView view = LearnAutoLogos(printer, true);
            // When asking failed, ok stays false and the failure path below describes it.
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
                // The captured last message goes first, ahead of the settings as they stand after
                // the change.
                answer.lines.insert(answer.lines.begin(), outcome.Last());
            }
        }
    }
    // A printer that opened but failed never gets kDone: std::max lifts an Outcome below 1 to
    // kRefused, while a higher Outcome such as 3 is kept.
    answer.status = answer.object["ok"] ? kDone
                    : opened            ? std::max(Outcome(op), int{kRefused})
                                        : kCommunicationFailure;
    if (!answer.object["ok"]) {
        LinkJobResult failure;
        NoteFailure(failure, op, printer.link);
        answer.object["message"] = failure.message;
        answer.object["reason"] = failure.reason.empty() ? Json() : Json(failure.reason);
        // The settings lines are replaced by the failure's detail alone.
        answer.lines = {failure.detail};
        // The extra explanation goes only to a lone printer's plain output, and only when a
        // warning came without saying where the job stopped.
        if (op.SawWarning() && !op.ToldWhere() && !o.json && o.links.size() == 1)
            ExplainLinkFailure(printer.link);
    }
    // The link is closed on every path, including when the connection never opened.
    CloseLink(printer);
    return answer;
}

}  // namespace

int RunAutoLogo(const AutoLogoOptions& o) {
    // Loud and answering yes, this operator installs itself as the process's operator until
    // RunAutoLogo returns.
    CliOperator op(true);
    Session session;
    session.logos.CommandFamily = o.family;
    // No printer is tried when start-up fails.
    if (!StartUp(session))
        return kRefused;
    std::vector<LinkAnswer> answers;
    if (o.links.size() == 1) {
        // A single printer uses the loud operator, so its messages reach stderr as they happen.
        answers.push_back(OnLink(o, session, o.links[0], o.linkNames[0], op));
    } else {
        // Every printer at once, each with its own session and quiet operator.
        std::vector<std::future<LinkAnswer>> jobs;
        for (std::size_t i = 0; i < o.links.size(); ++i)
            jobs.push_back(std::async(std::launch::async, [&o, &session, i] {
                CliOperator quiet(true, true);
                return OnLink(o, session, o.links[i], o.linkNames[i], quiet);
            }));
        // Answers are collected in --link order, whatever order the printers finish in, so the
        // output follows the command line.
        for (auto& job : jobs)
            answers.push_back(job.get());
    }
    int status = kDone;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // The worst status wins: printers ending with 0, 1 and 3 give an exit status of 3.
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
    // ShutDown runs only after every printer's job has ended.
    ShutDown(session);
    return status;
}

namespace {

// The key of `nv top KEY`: a number 1..99 is the key of its two digits; two
// printable characters are the key itself.
std::optional<std::string> AutoLogoKey(const std::string& text) {
    // Only one or two digits count as a number. "7" and "07" both go through NvKeyOf(7), while
    // "123" falls through to the key check below.
    if (!text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), ::isdigit)) {
        const std::string key = NvKeyOf(std::stoi(text));
        // A number for which NvKeyOf gives no key is refused, not used as text.
        return key.empty() ? std::nullopt : std::optional(key);
    }
    return ValidNvKey(text) ? std::optional(text) : std::nullopt;
}

// nv top, nv bottom and nv auto: one printer or many.
class AutoLogoCommand final : public Command {
  public:
    using Action = AutoLogoOptions::Action;
    // Every variant takes --link, --model, --family and --json. auto stops there, bottom adds
    // --off, the key and --align, and top also adds --lines and the two power-on flags.
    AutoLogoCommand(CLI::App* app, SharedOptions& shared, Action action) : Command(app, true) {
        o_.action = action;
        AddLinkOption(app, shared, true);
        app->add_option("--model", o_.model,
                        "Printer model whose records are kept (default: Stampa.ini's)");
        AddFamilyOption(app, o_.family);
        app->add_flag("--json", o_.json, "One JSON object per printer on stdout, for scripts");
        if (action == Action::Show)
            return;
        // --off cancels: a key, an alignment, lines or the power-on setting with
        // it would be a second wish the line does not carry out, so it is refused.
        auto* off = app->add_flag("--off", o_.off, "Cancel the setting");
        // The key is a positional argument that CLI11 does not require; a missing key is caught in
        // Finish.
        app->add_option("key", key_, "The NV graphic: its key as listed (01) or number (1)")
            ->excludes(off);
        app->add_option("--align", o_.align, "left (default), center, right")
            ->transform(OneOf(kAligns))
            ->option_text("ALIGN")
            ->excludes(off);
        if (action != Action::Top)
            return;
        app->add_option("--lines", o_.lines, "The n the printer takes with the top logo (0-255)")
            ->check(CLI::Range(0, 255))
            ->option_text("N")
            ->excludes(off);
        app->add_flag("--at-power-on", atPowerOn_, "Print the top logo at power-on too")
            ->excludes(off);
        app->add_flag("--no-at-power-on", notAtPowerOn_, "Not at power-on")->excludes(off);
    }
    std::pair<std::string, std::string> ModelAndProfile() const override { return {o_.model, {}}; }
    int Run(const SharedOptions& shared) override {
        if (!Finish())
            return kUsage;
        // shared.links is filled before Run is called. The link texts are kept beside it to name
        // each printer in the output.
        o_.links = shared.links;
        o_.linkNames = shared.linkTexts;
        return RunAutoLogo(o_);
    }

  private:
    // What the command line asks, checked: false after saying why.
    bool Finish() {
        if (atPowerOn_ && notAtPowerOn_) {
            std::fprintf(stderr, "stampa-cli: %s\n", msg::kCliPowerOnTwice);
            return false;
        }
        // The optional stays unset unless one of the flags was given; --no-at-power-on sets it to
        // false.
        if (atPowerOn_ || notAtPowerOn_)
            o_.atPowerOn = atPowerOn_;
        if (o_.action == Action::Show)
            return true;
        // With --off the key is ignored and o_.key ends empty. Otherwise a key that AutoLogoKey
        // rejects stops the command with kUsage.
        const auto key = AutoLogoKey(key_);
        if (!o_.off && !key) {
            std::fprintf(stderr, "stampa-cli: %s\n", msg::kCliBadAutoLogoKey);
            return false;
        }
        o_.key = key.value_or("");
        return true;
    }

    AutoLogoOptions o_;
    std::string key_;
    bool atPowerOn_ = false;
    bool notAtPowerOn_ = false;
};

}  // namespace

// Each subcommand gets its own command object, all sharing the one SharedOptions; "auto" is the
// Show action.
void DeclareAutoLogoCommands(CLI::App& nv, SharedOptions& shared, CommandList& commands) {
    using Action = AutoLogoOptions::Action;
    CLI::App* top = nv.add_subcommand("top",
                                      "Set the logo the printer prints at the top of every "
                                      "receipt (an NV graphic's key), or --off");
    CLI::App* bottom = nv.add_subcommand("bottom",
                                         "Set the logo the printer prints at the bottom of "
                                         "every receipt, or --off");
    CLI::App* show = nv.add_subcommand("auto", "Show the printer's automatic top and bottom logos");
    commands.push_back(std::make_unique<AutoLogoCommand>(top, shared, Action::Top));
    commands.push_back(std::make_unique<AutoLogoCommand>(bottom, shared, Action::Bottom));
    commands.push_back(std::make_unique<AutoLogoCommand>(show, shared, Action::Show));
}

}  // namespace stampa::cli
