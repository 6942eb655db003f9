// Who the printer says it is (GS I): maker, model name, firmware, serial
// number and model ID byte. Every answer is checked; what is not understood
// stays unknown, and never stops a connection.
#pragma once

#include <optional>
#include <string>

#include "link/link_state.h"

namespace stampa {

struct PrinterIdentity {
    std::string maker;  // empty: not known
    std::string model;
    std::string firmware;
    std::string serial;  // empty: not told
    std::optional<int> modelId;
    bool Known() const { return !maker.empty() || !model.empty(); }
    bool operator==(const PrinterIdentity&) const = default;
};

// A printer answers GS I at once; a silent one is not asked the rest.
inline constexpr int kIdentityWaitMs = 1000;
inline constexpr int kSerialNumberWaitMs = 300;

// Asks where the link reads: the maker (66) first, then the model name (67),
// the firmware (65), the serial number (68) and the model ID (1). Runs on the
// caller's thread.
PrinterIdentity AskIdentity(PortHandleValue handle, int waitMs = kIdentityWaitMs);

// "EPSON TM-T88V, 固件 30.01"; empty when nothing is known.
std::string IdentityText(const PrinterIdentity& identity);

// Whose the working folder's records of a printer are (logos/record_holder.h):
// the printer itself where it told its maker, model and serial number, else
// the link it is reached over.
std::string RecordHolderOf(const std::optional<PrinterIdentity>& identity, const std::string& link);

}  // namespace stampa
