/*
 * Carries stampa-cli's talk with its user on stderr. CliOperator receives the system's messages
 * and questions. It keeps the last message and which kinds were seen under a mutex, so calls from
 * more than one thread do not interleave. It answers questions from --yes, with Cancel when quiet,
 * or from a reply typed at the terminal. ProgressBar follows a download's steps and bytes: it
 * redraws one line on a terminal and prints a line per logo otherwise.
 */
#include "cli/cli_io.h"

#include <cstdio>
#include <iostream>

#include "common/messages.h"

namespace stampa::cli {

// A loud operator installs itself and keeps the one it replaced. A quiet one installs nothing, so
// its destructor restores nothing.
CliOperator::CliOperator(bool assumeYes, bool quiet)
    : assumeYes_(assumeYes), quiet_(quiet), previous_(quiet ? nullptr : SetOperator(this)) {}

CliOperator::~CliOperator() {
    if (!quiet_)
        SetOperator(previous_);
}

std::string OneLine(std::string text) {
    // "a\nb\n\n" becomes "a b": trailing breaks are dropped before the inner ones turn into
    // blanks, so none leaves a trailing blank.
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

Answer CliOperator::Show(MessageKind kind, const std::string& text) {
    std::lock_guard lock(mutex_);
    // A failed job's warning has where it stopped and why on its second line:
    // printed with it, kept apart from the message itself.
    const std::size_t lineEnd = text.find('\n');
    if (kind == MessageKind::Warning) {
        last_ = OneLine(text.substr(0, lineEnd));
        // "Failed\nat logo 2" sets toldWhere_, but "Failed\n" does not, since nothing follows the
        // break.
        toldWhere_ = lineEnd != std::string::npos && lineEnd + 1 < text.size();
    } else if (kind != MessageKind::Question) {
        last_ = OneLine(text);
    }
    // With --yes a question is answered, not asked: nothing to print.
    const bool answered = kind == MessageKind::Question && assumeYes_;
    if (!quiet_ && !answered)
        std::fprintf(stderr, "%s\n", OneLine(text).c_str());
    if (kind == MessageKind::Warning)
        warning_ = true;
    if (kind == MessageKind::Information || kind == MessageKind::Exclamation)
        refusal_ = true;
    if (kind != MessageKind::Question)
        return Answer::Ok;
    if (assumeYes_)
        return Answer::Ok;
    if (quiet_) {
        cancelled_ = true;
        return Answer::Cancel;
    }
    // With no terminal to ask, a question without --yes is cancelled rather than left waiting on
    // input.
    if (!StdinIsTerminal()) {
        std::fprintf(stderr, "%s\n", msg::kCliNoTerminal);
        cancelled_ = true;
        return Answer::Cancel;
    }
    std::fprintf(stderr, "%s", msg::kCliAskOkCancel);
    std::string reply;
    std::getline(std::cin, reply);
    // Only the first character counts: "yes" and "ok" accept, while an empty line or "n" cancels.
    const bool ok = !reply.empty() &&
                    (reply[0] == 'y' || reply[0] == 'Y' || reply[0] == 'o' || reply[0] == 'O');
    cancelled_ = !ok;
    return ok ? Answer::Ok : Answer::Cancel;
}

// With --yes the question is answered without a word; what it warned of is still said.
Answer CliOperator::AskAfterWarning(const std::string& warning, const std::string& question) {
    // Show takes the lock itself, so it is called before this function locks; locking first would
    // deadlock on the non-recursive mutex.
    if (!assumeYes_)
        return Show(MessageKind::Question, warning + question);
    std::lock_guard lock(mutex_);
    if (!quiet_)
        std::fprintf(stderr, "%s\n", OneLine(warning).c_str());
    return Answer::Ok;
}

bool CliOperator::ToldWhere() const {
    std::lock_guard lock(mutex_);
    return toldWhere_;
}

bool CliOperator::SawWarning() const {
    std::lock_guard lock(mutex_);
    return warning_;
}
bool CliOperator::SawRefusal() const {
    std::lock_guard lock(mutex_);
    return refusal_;
}
std::string CliOperator::LastMessage() const {
    std::lock_guard lock(mutex_);
    return last_;
}
bool CliOperator::AnsweredCancel() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

ProgressBar::ProgressBar() : terminal_(StderrIsTerminal()) {}

void ProgressBar::Text(const std::string& text) {
    std::lock_guard lock(mutex_);
    status_ = OneLine(text);
    // Text redraws only after the first step, so a status on its own draws nothing.
    if (terminal_ && position_ > 0)
        Draw();
}

// Only the high end is kept; Draw divides positions by two, so each logo counts as two steps.
void ProgressBar::Range(int, int high) {
    std::lock_guard lock(mutex_);
    high_ = high;
}

void ProgressBar::Step(int position) {
    std::lock_guard lock(mutex_);
    position_ = position;
    if (position > 0)
        Draw();
}

void ProgressBar::Bytes(long long sent, long long total) {
    std::lock_guard lock(mutex_);
    // 50 of 200 bytes gives 25. A zero total counts as 100, which avoids dividing by zero.
    percent_ = total > 0 ? static_cast<int>(sent * 100 / total) : 100;
    if (terminal_)
        Draw();
}

// On a terminal a bar of the bytes redrawn in place; elsewhere one line per logo sent.
void ProgressBar::Draw() {
    // Callers already hold the lock. Off a terminal only even positions print: with high 6,
    // positions 2, 4 and 6 print 1/3, 2/3 and 3/3.
    if (!terminal_) {
        if (position_ % 2 == 0) {
            std::fprintf(stderr, msg::kCliSentLine, position_ / 2, high_ / 2, status_.c_str());
            std::fprintf(stderr, "\n");
        }
        return;
    }
    constexpr int kWidth = 30;
    // 25 percent of 30 gives 7 filled marks (integer division) and 23 dashes. \r returns to the
    // start of the line, and \033[K clears whatever a longer earlier line left.
    const int filled = percent_ * kWidth / 100;
    std::fprintf(stderr, "\r[%s%s] %3d%% %d/%d %s\033[K",
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kWidth - filled), '-').c_str(), percent_,
                 (position_ + 1) / 2, high_ / 2, status_.c_str());
    drawn_ = true;
}

void ProgressBar::Finish() {
    std::lock_guard lock(mutex_);
    // Ends the bar's line so later output does not overwrite it; nothing is printed when no bar
    // was drawn.
    if (terminal_ && drawn_)
        std::fprintf(stderr, "\n");
}

}  // namespace stampa::cli
