#include "common/program_arguments.h"

namespace stampa {

ProgramArguments::ProgramArguments(int argc, char** argv) : words_(SystemArguments(argc, argv)) {
    if (words_.empty())
        words_.emplace_back();  // the program's name, which callers skip
    for (std::string& word : words_)
        pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
}

}  // namespace stampa
