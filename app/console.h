// A window program's --help, --version and refusals reach the console it was
// started from: on Windows it has none of its own and must attach to its
// parent's; elsewhere its streams are the terminal's already.
#pragma once

namespace stampa {

void AttachToStartingConsole();

}  // namespace stampa
