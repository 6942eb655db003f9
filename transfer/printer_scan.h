// Network printers found by probing a range of IPv4 addresses: a connection
// to each address's port (at most kScanConnectionsAtOnce at a time, each given
// kScanConnectWait), the status question (DLE EOT 1) where one is accepted,
// and — only where a valid status byte comes back — the full status and who
// the printer is (GS I). Nothing else is ever sent to an address.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "protocol/answers.h"
#include "transfer/printer_identity.h"

namespace stampa {

inline constexpr int kScanConnectionsAtOnce = 64;
inline constexpr std::chrono::milliseconds kScanConnectWait{300};
inline constexpr int kScanStatusWaitMs = 500;
inline constexpr int kMaxScanPrefix = 22;  // at most 1024 addresses

// The addresses of "A.B.C.D/N" (N 22..32) or one address: the hosts of the
// network (without its network and broadcast addresses below /31), in order.
// nullopt, with why in `error`, for a malformed text or a larger range.
std::optional<std::vector<std::string>> ScanAddresses(const std::string& range, std::string& error);

struct FoundPrinter {
    std::string host;
    int port = 0;
    PrinterStatus status;
    bool statusKnown = false;  // the full status was read (not only the first byte)
    PrinterIdentity identity;
};

// Probes every address; `progress(done, total)` after each (from the probing
// threads, serialised), `cancel` stops it between addresses. The printers
// found, in address order.
std::vector<FoundPrinter> ScanForPrinters(const std::vector<std::string>& addresses, int port,
                                          const std::function<void(int, int)>& progress = {},
                                          const std::atomic<bool>* cancel = nullptr);

}  // namespace stampa
