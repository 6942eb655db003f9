/*
 * Asks one printer about its status, its NV capacity or its NV list, and deletes NV graphics. Each
 * question is a lambda, run by AskPrinter after start-up and connecting. The lambda fills a JSON
 * answers object and prints plain text when --json is off. AnswerStatus turns the QueryResult into
 * an exit status and a stderr reason. QuestionCommand binds one runner to each subcommand;
 * NvDeleteCommand checks its key numbers before RunNvDelete connects.
 */
#include "cli/commands.h"

#include <cstdio>
#include <functional>

#include "cli/cli_io.h"
#include "cli/command.h"
#include "cli/command_support.h"
#include "cli/json_report.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "logos/nv_list.h"
#include "transfer/nv_delete.h"
#include "transfer/nv_rows.h"
#include "transfer/printer_queries.h"
#include "workflows/memory_lists.h"
#include "workflows/nv_delete.h"
#include "workflows/printer_answers.h"
#include "workflows/printer_profiles.h"
#include "workflows/startup.h"

namespace stampa::cli {

int RunNvDelete(const NvDeleteOptions& o) {
    // o.yes is passed to the operator, so --yes decides whether the delete must be confirmed.
    CliOperator op(o.yes);
    Session session;
    // The command family is stored before StartUp, not applied through UsePrinterRules as in the
    // print paths.
    session.logos.CommandFamily = o.family;
    if (!StartUp(session))
        return kRefused;
    if (const int status = ConnectOrShutDown(session, o.model, o.link); status != kDone)
        return status;
    std::vector<std::string> keys;
    // With --all, numbers is empty (the options exclude each other), so keys stays empty.
    for (int number : o.numbers)
        keys.push_back(NvKeyOf(number));
    // The success line is printed only when the delete reports success; failures are left to the
    // operator.
    if (DeleteNvLogos(session, o.all, keys))
        std::printf("%s\n", FormatText(msg::kCliNvDeleted, session.link.PortName.c_str()).c_str());
    if (op.SawWarning())
        ExplainLinkFailure(session.link);
    ShutDown(session);
    return Outcome(op);
}

namespace {

// Why a question failed, as stderr says it.
const char* QuestionFailure(QueryResult result) {
    // Only the garbled-answer text is localized here; the other two are returned as they stand.
    switch (result) {
        case QueryResult::CannotRead:
            return msg::kCliCannotRead;
        case QueryResult::Garbled:
            return Localize(msg::kPrinterAnswerGarbled);
        default:
            return msg::kCliNoAnswer;
    }
}

// The exit status of a question, with the reason on stderr when it failed.
int AnswerStatus(const LinkState& link, QueryResult result) {
    // The order matters. CannotRead returns kRefused without explaining the link. A garbled answer
    // shows the printer did reply, so the link is not explained either. Any other failure explains
    // the link.
    if (result == QueryResult::Answered)
        return kDone;
    std::fprintf(stderr, "stampa-cli: %s\n", QuestionFailure(result));
    if (result == QueryResult::CannotRead)
        return kRefused;
    if (result != QueryResult::Garbled)
        ExplainLinkFailure(link);
    return kCommunicationFailure;
}

// What a question gives: its result, and its answers for --json.
using Question = std::function<QueryResult(Session&, Json& answers)>;

// Connects as the configuration page does, asks, and shuts down again. With
// --json one object: link, ok, the answers, or the message and reason.
int AskPrinter(const QueryOptions& o, const Question& ask) {
    CliOperator op(true);
    Session session;
    if (!StartUp(session))
        return kRefused;
    if (const int status = ConnectOrShutDown(session, o.model, o.link); status != kDone) {
        if (o.json)
            PrintFailureJson(o.linkName, op, session.link);
        return status;
    }
    // The lambda either replaces or adds to this object; it stays empty when the lambda adds
    // nothing.
    Json answers = Json::object();
    // A session that cannot ask the printer becomes CannotRead, which gives kRefused.
    const QueryResult result =
        CanAskPrinter(session) ? ask(session, answers) : QueryResult::CannotRead;
    const int status = AnswerStatus(session.link, result);
    if (o.json && result == QueryResult::Answered) {
        Json object = {{"link", o.linkName}, {"ok", true}};
        // update() runs after link and ok are set, so an answer key with either name would
        // overwrite them.
        object.update(answers);
        PrintJson(object);
    } else if (o.json) {
        // The failure JSON carries the same reason text that went to stderr.
        PrintFailureJson(o.linkName, op, session.link, QuestionFailure(result));
    }
    ShutDown(session);
    return status;
}

// After the status: the printer's maker, model and firmware (GS I), the
// profile they name, and a hint where the model's own profile is another.
void TellWhoThePrinterIs(Session& session, bool json, Json& answers) {
    IdentifyPrinter(session);
    const PrinterIdentity& who = *session.known.Identity;
    const ProfileDatabase profiles = ProgramProfiles();
    const PrinterProfile* matched = MatchProfile(profiles, who);
    // An empty text becomes JSON null rather than "".
    const auto field = [](const std::string& text) { return text.empty() ? Json() : Json(text); };
    answers["maker"] = field(who.maker);
    answers["model"] = field(who.model);
    answers["firmware"] = field(who.firmware);
    // null when no profile in the program's database matches the identity.
    answers["profile"] = matched != nullptr ? Json(matched->id) : Json();
    if (!json) {
        for (const auto& [name, text] :
             {std::pair{"maker", who.maker}, {"model", who.model}, {"firmware", who.firmware}})
            std::printf("%s %s\n", name, text.empty() ? "unknown" : text.c_str());
    }
    // The hint goes to stderr even with --json, so stdout carries only the JSON object. The
    // offered profile fills two places in the message.
    if (const std::string offered = ProfileToOffer(session); !offered.empty())
        std::fprintf(stderr, "stampa-cli: %s\n",
                     FormatText(msg::kCliProfileHint, (who.maker + " " + who.model).c_str(),
                                offered.c_str(), offered.c_str())
                         .c_str());
}

}  // namespace

int RunStatus(const QueryOptions& o) {
    return AskPrinter(o, [&o](Session& session, Json& answers) {
        PrinterStatus s;
        const QueryResult result = QueryStatus(session.link.PortHandle, s);
        if (result != QueryResult::Answered)
            return result;
        // End takes precedence over near-end: when both are set, paper reads "end".
        const char* paper = s.paperEnd ? "end" : (s.paperNearEnd ? "near-end" : "ok");
        // Assignment replaces the answers; TellWhoThePrinterIs then adds the identity keys to
        // them.
        answers = {{"online", !s.offline}, {"coverOpen", s.coverOpen}, {"paper", paper}};
        if (!o.json)
            std::printf("online %s\ncover %s\npaper %s\n", s.offline ? "no" : "yes",
                        s.coverOpen ? "open" : "closed", paper);
        // The identity is asked for only after the status was answered. The status result is what
        // gets returned.
        TellWhoThePrinterIs(session, o.json, answers);
        return result;
    });
}

int RunNvCapacity(const QueryOptions& o) {
    return AskPrinter(o, [&o](Session& session, Json& answers) {
        const QueryResult result = RefreshNvCapacity(session);
        if (result != QueryResult::Answered)
            return result;
        // The capacities are read with load(), both for JSON and for the text lines.
        answers = {{"total", session.known.NvCapacityTotal.load()},
                   {"free", session.known.NvCapacityFree.load()}};
        if (!o.json)
            std::printf("total %lld\nfree %lld\n", session.known.NvCapacityTotal.load(),
                        session.known.NvCapacityFree.load());
        return result;
    });
}

int RunNvList(const QueryOptions& o) {
    return AskPrinter(o, [&o](Session& session, Json& answers) {
        const QueryResult result = RefreshPrinterNvKeys(session);
        if (result != QueryResult::Answered)
            return result;
        Json graphics = Json::array();
        for (const NvRow& row : NvRows(session)) {
            // A name equal to kUnknownNvName counts as unknown. It becomes null in JSON, and the
            // text line shows the key alone with no tab.
            const bool known = row.entry.name != kUnknownNvName;
            graphics.push_back({{"key", row.key}, {"name", known ? Json(row.entry.name) : Json()}});
            if (!o.json)
                std::printf("%s%s%s\n", row.key.c_str(), known ? "\t" : "",
                            known ? row.entry.name.c_str() : "");
        }
        answers = {{"graphics", graphics}};
        return result;
    });
}
namespace {

// Each number must lie between 1 and kMaxNvNumber inclusive; 0 or a negative value fails the whole
// list.
bool AllKeyNumbers(const std::vector<int>& numbers) {
    return std::all_of(numbers.begin(), numbers.end(),
                       [](int n) { return n >= 1 && n <= kMaxNvNumber; });
}

// A question to one printer: status, nv capacity, nv list.
class QuestionCommand final : public Command {
  public:
    using Runner = int (*)(const QueryOptions&);
    // namesLogos adds --model; only the NV list uses it, to name the logos.
    QuestionCommand(CLI::App* app, SharedOptions& shared, Runner run, bool namesLogos)
        : Command(app, true), run_(run) {
        AddLinkOption(app, shared, false);
        if (namesLogos)
            app->add_option("--model", o_.model,
                            "Printer model whose NV list names the logos (default: Stampa.ini's)");
        app->add_flag("--json", o_.json, "One JSON object per printer on stdout, for scripts");
    }
    std::pair<std::string, std::string> ModelAndProfile() const override { return {o_.model, {}}; }
    int Run(const SharedOptions& shared) override {
        // A question goes to the first link only.
        o_.link = shared.links.front();
        o_.linkName = shared.linkTexts.front();
        return run_(o_);
    }

  private:
    Runner run_;
    QueryOptions o_;
};

class NvDeleteCommand final : public Command {
  public:
    NvDeleteCommand(CLI::App& nv, SharedOptions& shared)
        : Command(nv.add_subcommand("delete", "Delete NV graphics from the printer"), true) {
        CLI::App* c = App();
        AddLinkOption(c, shared, false);
        auto* all = c->add_flag("--all", o_.all, "Delete every NV graphic");
        // CLI11 refuses --logos together with --all.
        c->add_option("--logos", numbers_, "Key numbers as listed, like 3,5")->excludes(all);
        c->add_option("--model", o_.model, "Printer model (default: Stampa.ini's, or RP-820)");
        AddFamilyOption(c, o_.family);
        c->add_flag("--yes", o_.yes, "Confirm the delete without asking");
    }
    std::pair<std::string, std::string> ModelAndProfile() const override { return {o_.model, {}}; }
    int Run(const SharedOptions& shared) override {
        // With --all, the numbers are not checked. Without it, the list must parse, be non-empty
        // and stay in range; "3,5" passes, while "" or "0" is refused.
        if (!o_.all && (!ParseLogoNumbers(numbers_, o_.numbers) || o_.numbers.empty() ||
                        !AllKeyNumbers(o_.numbers))) {
            std::fprintf(stderr, "stampa-cli: %s\n", msg::kCliBadNvNumbers);
            return kUsage;
        }
        o_.link = shared.links.front();
        return RunNvDelete(o_);
    }

  private:
    NvDeleteOptions o_;
    std::string numbers_;
};

}  // namespace

void DeclareStatusCommand(CLI::App& app, SharedOptions& shared, CommandList& commands) {
    // The status command gets no --model option (namesLogos is false).
    CLI::App* status = app.add_subcommand(
        "status", "Ask the printer whether it is online, its cover closed and its paper there");
    commands.push_back(std::make_unique<QuestionCommand>(status, shared, RunStatus, false));
}

void DeclareNvQuestionCommands(CLI::App& nv, SharedOptions& shared, CommandList& commands) {
    commands.push_back(std::make_unique<NvDeleteCommand>(nv, shared));
    CLI::App* capacity =
        nv.add_subcommand("capacity", "Ask the printer for its NV capacity and what is free");
    commands.push_back(std::make_unique<QuestionCommand>(capacity, shared, RunNvCapacity, false));
    CLI::App* list = nv.add_subcommand(
        "list", "Ask the printer which NV graphics it holds (key, and the name when known)");
    commands.push_back(std::make_unique<QuestionCommand>(list, shared, RunNvList, true));
}

}  // namespace stampa::cli
