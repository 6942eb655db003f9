// How stampa-cli talks to its user: the system's messages on stderr, questions
// answered by --yes or at the terminal, and the download's progress.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "common/operator.h"
#include "transfer/job_progress.h"

namespace stampa::cli {

// Exit statuses.
enum Exit : int { kDone = 0, kRefused = 1, kUsage = 2, kCommunicationFailure = 3 };

// Makes the terminal show the UTF-8 texts as they are (Windows' console shows
// its own code page otherwise); nothing to do on Linux.
void PrepareTerminal();

// Whether the standard input (questions) and standard error (progress) are a terminal.
bool StdinIsTerminal();
bool StderrIsTerminal();

// `text` on one line: line breaks become blanks, trailing ones go, so each
// message and progress line of stampa-cli is one line (one per printer of a fleet).
std::string OneLine(std::string text);

class CliOperator final : public IOperator {
  public:
    // A loud operator installs itself as the process's for its lifetime.
    // `quiet`: messages are kept (LastMessage) instead of written to stderr;
    // questions are answered by `assumeYes` alone; it is not installed, but
    // given to one printer's session (OperatorChannel).
    explicit CliOperator(bool assumeYes, bool quiet = false);
    ~CliOperator() override;
    Answer Show(MessageKind kind, const std::string& text) override;
    Answer AskAfterWarning(const std::string& warning, const std::string& question) override;

    bool SawWarning() const;      // a failed exchange with the printer was reported
    bool ToldWhere() const;       // the last warning said where the job stopped, and why
    bool SawRefusal() const;      // an information box: something was refused
    bool AnsweredCancel() const;  // the operator (or a missing --yes) declined
    std::string LastMessage() const;

  private:
    mutable std::mutex mutex_;
    bool assumeYes_;
    bool quiet_;
    std::string last_;
    bool warning_ = false;
    bool toldWhere_ = false;
    bool refusal_ = false;
    bool cancelled_ = false;
    IOperator* previous_;
};

// A download's progress on the command line: a bar on a terminal, lines otherwise.
class ProgressBar final : public JobProgress {
  public:
    ProgressBar();
    void Text(const std::string& text) override;
    void Range(int low, int high) override;
    void Step(int position) override;
    void Bytes(long long sent, long long total) override;
    void Finish();

  private:
    void Draw();
    std::mutex mutex_;
    bool terminal_;
    int high_ = 0;
    int position_ = 0;
    int percent_ = 0;  // of the bytes, for the bar
    std::string status_;
    bool drawn_ = false;
};

}  // namespace stampa::cli
