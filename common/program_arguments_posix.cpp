/*
 * Copies argv unchanged: on POSIX the arguments already are the words.
 */
#include "common/program_arguments.h"

namespace stampa {

std::vector<std::string> SystemArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace stampa
