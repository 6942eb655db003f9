// Who the printer says it is (GS I): maker, model name, firmware and model ID
// byte. Every answer is checked; what is not understood stays unknown, and
// never stops a connection.
#pragma once

#include <optional>
#include <string>

#include "link/link_state.h"

namespace stampa {

struct PrinterIdentity {
    std::string maker;  // empty: not known
    std::string model;
    std::string firmware;
    std::optional<int> modelId;
    bool Known() const { return !maker.empty() || !model.empty(); }
    bool operator==(const PrinterIdentity&) const = default;
};

// A printer answers GS I at once; a silent one is not asked the rest.
inline constexpr int kIdentityWaitMs = 1000;

// Asks where the link reads: the maker (66) first, then the model name (67),
// the firmware (65) and the model ID (1). Runs on the caller's thread.
PrinterIdentity AskIdentity(PortHandleValue handle, int waitMs = kIdentityWaitMs);

// "EPSON TM-T88V, 固件 30.01"; empty when nothing is known.
std::string IdentityText(const PrinterIdentity& identity);

}  // namespace stampa
