/*
 * Routes every message the core shows to one IOperator: the one installed through SetOperator, or
 * a fallback that prints to stderr. Each free function localizes its text, picks an operator and
 * calls one of its Show methods. The channel overloads use the channel's own operator and outcome
 * sink when they are set, and the process-wide ones otherwise. The installed pointer is atomic, so
 * a swap on one thread and a read on another see either the old operator or the new one, never a
 * torn value.
 */
#include "common/operator.h"

#include <atomic>
#include <cstdio>

#include "common/language.h"

namespace stampa {
namespace {

// Gives each message kind the word printed after "stampa" on stderr. A value outside the five
// named kinds falls through to "message".
const char* KindLabel(MessageKind kind) {
    switch (kind) {
        case MessageKind::Information:
            return "info";
        case MessageKind::Warning:
            return "warning";
        case MessageKind::Plain:
            return "notice";
        case MessageKind::Exclamation:
            return "attention";
        case MessageKind::Question:
            return "question";
    }
    return "message";
}

// Used when no front end has installed its own operator.
class StderrOperator final : public IOperator {
  public:
    Answer Show(MessageKind kind, const std::string& text) override {
        std::fprintf(stderr, "stampa %s: %s\n", KindLabel(kind), text.c_str());
        // Only a question is answered Cancel, so nothing that waits for a confirmation goes ahead
        // without a front end. Every other kind counts as acknowledged.
        return kind == MessageKind::Question ? Answer::Cancel : Answer::Ok;
    }
};

StderrOperator fallbackOperator;
// Null until SetOperator installs an operator; null here means the fallback above.
std::atomic<IOperator*> installedOperator{nullptr};

}  // namespace

IOperator* SetOperator(IOperator* op) {
    // exchange swaps the pointer and returns the previous one in one atomic step, so a caller can
    // put the old operator back later.
    return installedOperator.exchange(op);
}

IOperator& CurrentOperator() {
    // A single load, so the null check and the use see the same pointer even if another thread
    // swaps it in between.
    IOperator* op = installedOperator.load();
    return op != nullptr ? *op : fallbackOperator;
}

void ShowInformation(const std::string& text) {
    CurrentOperator().Show(MessageKind::Information, Localize(text));
}
void ShowWarning(const std::string& text) {
    CurrentOperator().Show(MessageKind::Warning, Localize(text));
}
void ShowPlain(const std::string& text) {
    CurrentOperator().Show(MessageKind::Plain, Localize(text));
}
void ShowExclamation(const std::string& text) {
    CurrentOperator().Show(MessageKind::Exclamation, Localize(text));
}
bool AskOkCancel(const std::string& text) {
    // Cancel, or Fit if an operator returns it, both read as false.
    return CurrentOperator().Show(MessageKind::Question, Localize(text)) == Answer::Ok;
}

namespace {
// A channel without its own operator falls back to the process's, which may itself be the stderr
// fallback.
IOperator& OperatorOf(const OperatorChannel& channel) {
    return channel.Operator != nullptr ? *channel.Operator : CurrentOperator();
}
}  // namespace

void ShowInformation(const OperatorChannel& channel, const std::string& text) {
    OperatorOf(channel).Show(MessageKind::Information, Localize(text));
}
void ShowWarning(const OperatorChannel& channel, const std::string& text) {
    OperatorOf(channel).Show(MessageKind::Warning, Localize(text));
}
void ShowPlain(const OperatorChannel& channel, const std::string& text) {
    OperatorOf(channel).Show(MessageKind::Plain, Localize(text));
}
void ShowExclamation(const OperatorChannel& channel, const std::string& text,
                     const std::string& detail) {
    // An empty detail goes through plain Show, so ShowDetailed is only called when there is
    // something to put under the text. The detail is passed on as it is, not localized.
    if (detail.empty())
        OperatorOf(channel).Show(MessageKind::Exclamation, Localize(text));
    else
        OperatorOf(channel).ShowDetailed(MessageKind::Exclamation, Localize(text), detail);
}
bool AskOkCancel(const OperatorChannel& channel, const std::string& text) {
    return OperatorOf(channel).Show(MessageKind::Question, Localize(text)) == Answer::Ok;
}
bool AskOkCancelAfterWarning(const OperatorChannel& channel, const std::string& warning,
                             const std::string& question) {
    // Warning and question are localized separately before the operator joins them.
    return OperatorOf(channel).AskAfterWarning(Localize(warning), Localize(question)) == Answer::Ok;
}
Answer AskAfterWarningOrFit(const OperatorChannel& channel, const std::string& warning,
                            const std::string& question, const std::string& fit) {
    return OperatorOf(channel).AskAfterWarningOrFit(Localize(warning), Localize(question),
                                                    Localize(fit));
}
void ReportOutcome(const OperatorChannel& channel, const std::string& text) {
    // An empty sink sends the text unchanged to the one-argument ReportOutcome, the process's
    // sink. It is not localized on that path.
    if (channel.Outcome)
        channel.Outcome(Localize(text));
    else
        ReportOutcome(text);
}

}  // namespace stampa
