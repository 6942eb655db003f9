#include "app/console.h"

namespace stampa {

void AttachToStartingConsole() {}

}  // namespace stampa
