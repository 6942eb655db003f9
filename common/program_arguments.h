// The command line as UTF-8 words, for main() and the option parsers that take
// argc/argv. On Linux that is argv itself; on Windows argv is in the ANSI code
// page, which cannot spell a Chinese file name under an English system and
// loses it, so the words are read from the system's UTF-16 command line.
#pragma once

#include <string>
#include <vector>

namespace stampa {

// The words as the system gives them (one source file per system).
std::vector<std::string> SystemArguments(int argc, char** argv);

class ProgramArguments {
  public:
    ProgramArguments(int argc, char** argv);
    ProgramArguments(const ProgramArguments&) = delete;
    ProgramArguments& operator=(const ProgramArguments&) = delete;

    int Count() const { return static_cast<int>(words_.size()); }
    // argv-style: Count() words and a null; valid while this object lives.
    char** Words() { return pointers_.data(); }
    const std::vector<std::string>& List() const { return words_; }

  private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

}  // namespace stampa
