// A model's printer family as the operator keeps it: Stampa.ini's Family= in
// the model's section, from the configuration page's list beside the model.
#pragma once

#include <string>

#include "protocol/printer_family.h"
#include "transfer/session.h"

namespace stampa {

// Writes Family= for `model` (only that line of Stampa.ini changes) and, for
// the session's own model, uses it from now on. False, after saying so, when
// the model has no section in the file or the file cannot be written.
bool KeepModelFamily(Session& session, const std::string& model, PrinterFamily family);

}  // namespace stampa
