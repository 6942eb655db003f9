/*
 * Scans an IPv4 range for network printers. ScanAddresses turns "A.B.C.D/N" into a list of address
 * texts. ScanForPrinters probes those addresses on parallel threads. Each Probe connects and asks
 * for one real-time status byte. Only a printer that answers it is also asked for its full status
 * and its identity. Each thread writes only its own slots of a shared results vector, so the
 * printers found stay in address order.
 */
#include "transfer/printer_scan.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include "common/messages.h"
#include "common/text_format.h"
#include "link/network/network_link.h"
#include "link/port.h"
#include "protocol/commands.h"
#include "transfer/printer_queries.h"

namespace stampa {
namespace {

std::optional<std::uint32_t> ParseIpv4(const std::string& text) {
    std::uint32_t address = 0;
    int parts = 0;
    std::size_t at = 0;
    while (parts < 4) {
        std::size_t end = at;
        // Up to four digits are taken, so a four-digit run such as "1234" is rejected by the
        // length check below rather than split.
        while (end < text.size() && end - at < 4 && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end == at || end - at > 3)
            return std::nullopt;
        const int value = std::stoi(text.substr(at, end - at));
        if (value > 255)
            return std::nullopt;
        address = address << 8 | static_cast<std::uint32_t>(value);
        ++parts;
        if (parts < 4 && (end >= text.size() || text[end] != '.'))
            return std::nullopt;
        at = end + 1;
        if (parts == 4 && end != text.size())
            return std::nullopt;
    }
    return address;
}

std::string Ipv4Text(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 255) + "." +
           std::to_string(a >> 8 & 255) + "." + std::to_string(a & 255);
}

// One address: the status question on a connection that was accepted, the
// rest only after a valid answer.
std::optional<FoundPrinter> Probe(const std::string& host, int port) {
    NetworkTimings timings;
    timings.connect = kScanConnectWait;
    timings.stall = std::chrono::milliseconds(kScanStatusWaitMs);
    const PortHandleValue handle = NetworkOpen(host, port, timings);
    if (handle == kNoHandle)
        return std::nullopt;
    std::optional<FoundPrinter> found;
    unsigned char first = 0;
    if (QueryStatusByte(handle, 1, first, kScanStatusWaitMs) == QueryResult::Answered) {
        found.emplace();
        found->host = host;
        found->port = port;
        found->statusKnown = QueryStatus(handle, found->status) == QueryResult::Answered;
        found->identity = AskIdentity(handle);
    }
    PortClose(handle);
    return found;
}

}  // namespace

std::optional<std::vector<std::string>> ScanAddresses(const std::string& range,
                                                      std::string& error) {
    const auto slash = range.find('/');
    const std::string base = range.substr(0, slash);
    int prefix = 32;
    const auto address = ParseIpv4(base);
    const std::string bits = slash == std::string::npos ? "32" : range.substr(slash + 1);
    if (!address || bits.empty() || bits.size() > 2 ||
        bits.find_first_not_of("0123456789") != std::string::npos ||
        (prefix = std::stoi(bits)) > 32) {
        error = FormatText(msg::kScanRangeMalformed, range.c_str());
        return std::nullopt;
    }
    if (prefix < kMaxScanPrefix) {
        error = FormatText(msg::kScanRangeTooLarge, range.c_str());
        return std::nullopt;
    }
    // Shifting a 32-bit value by 32 is undefined, so a /0 prefix gets an empty mask here instead.
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    const std::uint32_t first = *address & mask, last = first | ~mask;
    const bool hostsOnly = prefix < 31;  // not the network's own address nor its broadcast
    std::vector<std::string> addresses;
    for (std::uint64_t a = first + (hostsOnly ? 1 : 0); a + (hostsOnly ? 1 : 0) <= last; ++a)
        addresses.push_back(Ipv4Text(static_cast<std::uint32_t>(a)));
    return addresses;
}

std::vector<FoundPrinter> ScanForPrinters(const std::vector<std::string>& addresses, int port,
                                          const std::function<void(int, int)>& progress,
                                          const std::atomic<bool>* cancel) {
    std::vector<std::optional<FoundPrinter>> results(addresses.size());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::mutex reporting;
    const auto work = [&] {
        // The atomic post-increment hands each index to exactly one thread; cancel is checked only
        // before a probe, so probes already running finish.
        for (std::size_t i; (i = next++) < addresses.size();) {
            if (cancel != nullptr && *cancel)
                return;
            results[i] = Probe(addresses[i], port);
            const int finished = ++done;
            if (progress) {
                // The lock keeps progress calls from overlapping, but counts taken before it may
                // reach the callback out of order.
                const std::lock_guard lock(reporting);
                progress(finished, static_cast<int>(addresses.size()));
            }
        }
    };
    std::vector<std::thread> workers;
    // Never more threads than addresses: three addresses start three threads, and none start none.
    const std::size_t count = std::min<std::size_t>(kScanConnectionsAtOnce, addresses.size());
    for (std::size_t i = 0; i < count; ++i)
        workers.emplace_back(work);
    for (std::thread& t : workers)
        t.join();
    std::vector<FoundPrinter> found;
    for (auto& r : results) {
        if (r)
            found.push_back(std::move(*r));
    }
    return found;
}

}  // namespace stampa
