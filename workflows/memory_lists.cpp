/*
 * Builds what the download and print pages list for each memory, and checks typed logo numbers
 * against those lists. Every listing passes through Listing, which fills the entries, numbers,
 * count text and size text from the memory's descriptor. DownloadListing shows the picked logos
 * with a time estimate. PrintListing shows what the printer is believed to hold: NV rows come from
 * NvRows with their keys as numbers, and other memories are numbered from their first number.
 * RowsOfLogoNumbers, UnlistedLogoNumbers and LogoNumbersListed map numbers to rows of
 * PrintListing, so a number is accepted only where the print page shows it.
 */
#include "workflows/memory_lists.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/text_format.h"
#include "link/link_state.h"
#include "link/port.h"
#include "logos/logo_store.h"
#include "protocol/commands.h"
#include "transfer/download_plan.h"
#include "transfer/memory.h"
#include "transfer/nv_rows.h"
#include "transfer/session.h"

namespace stampa {
namespace {

MemoryListing Listing(Memory memory, std::vector<LogoEntry> entries,
                      std::vector<std::string> numbers) {
    std::int64_t sum = 0;
    for (const LogoEntry& e : entries)
        sum += e.size;
    const MemoryDescriptor& d = Describe(memory);
    MemoryListing listing;
    listing.numbers = std::move(numbers);
    // The figures the capacity check uses, so the line and a refusal agree.
    const auto use = static_cast<long long>(CapacityUse(d, static_cast<int>(entries.size()), sum));
    listing.sizeText = d.capacity > 0
                           ? FormatText(d.texts.sizeFormat, use, static_cast<long long>(d.capacity))
                           : FormatText(d.texts.sizeFormat, static_cast<long long>(sum));
    listing.countText = FormatText(TextsOf(memory).countFormat, static_cast<int>(entries.size()));
    listing.entries = std::move(entries);
    return listing;
}

// Numbered from the memory's first number, one after the other.
MemoryListing Listing(Memory memory, std::vector<LogoEntry> entries) {
    std::vector<std::string> numbers;
    // With a first number of 1, three entries are numbered "1", "2" and "3".
    for (std::size_t i = 0; i < entries.size(); ++i)
        numbers.push_back(std::to_string(FirstLogoNumber(memory) + static_cast<int>(i)));
    return Listing(memory, std::move(entries), std::move(numbers));
}

// A key as the pages number it: "07" is 7; another tool's "A1" stays "A1".
std::string KeyNumber(const std::string& key) {
    // Only exactly two digits are converted; "007" or "7" keep their text.
    const bool digits = key.size() == 2 && std::isdigit(static_cast<unsigned char>(key[0])) &&
                        std::isdigit(static_cast<unsigned char>(key[1]));
    return digits ? std::to_string(std::stoi(key)) : key;
}

MemoryListing NvListing(const Session& session) {
    std::vector<LogoEntry> entries;
    std::vector<std::string> numbers;
    for (NvRow& row : NvRows(session)) {
        numbers.push_back(KeyNumber(row.key));
        entries.push_back(std::move(row.entry));
    }
    return Listing(kNvMemory, std::move(entries), std::move(numbers));
}

}  // namespace

bool MemoryOffered(Session& session, Memory memory) {
    const PrinterFamily family = session.logos.Family;
    if (FamilyHasMemory(family, memory))
        return true;
    ShowInformation(session.channel,
                    FormatText(msg::kMemoryNotInFamily, FamilyName(family), TextsOf(memory).name));
    return false;
}

int FirstLogoNumber(Memory memory) {
    return Describe(memory).firstNumber;
}

MemoryListing DownloadListing(const Session& session, Memory memory) {
    MemoryListing listing =
        Listing(memory, session.logos.LogosPicked ? session.logos.SelectedLogos.Entries()
                                                  : std::vector<LogoEntry>{});
    // The estimate appears only when logos are picked and at least one is selected.
    if (session.logos.LogosPicked && session.logos.SelectedCount > 0) {
        listing.estimateText =
            FormatText(msg::kEstimateFormat, EstimatedDownloadSeconds(session, memory));
    }
    // A total of -1 means NV capacity is unknown, so the size text stays as Listing made it.
    if (Describe(memory).addressedByKey && session.known.NvCapacityTotal >= 0) {
        listing.sizeText =
            FormatText(msg::kNvFreeOfTotalFormat, session.known.NvCapacityFree.load(),
                       session.known.NvCapacityTotal.load());
    }
    return listing;
}

int EstimatedDownloadSeconds(const Session& session, Memory memory) {
    const long long bytes = DownloadStreamBytes(memory, session.logos.SelectedLogos.Entries());
    // Nothing to send gives 0 seconds rather than the 1-second floor below.
    if (!session.logos.LogosPicked || bytes == 0) {
        return 0;
    }
    constexpr double kSerialByteOverhead = 10e-6;  // seconds for each one-byte write
    // The open link's own kind: a click on another link button before OK
    // changes the choice, not the link the download would go over.
    const auto open = FindConnection(session.link.PortHandle);
    const LinkKind kind = open ? open->Kind() : session.link.PortKind.load();
    double seconds = 0;
    // Ten bits per byte on the wire, plus the per-write overhead: 10000 bytes at 9600 baud give
    // 10000 × (10/9600 + 0.00001) ≈ 10.5, rounded to 11 s.
    if (kind == kSerialLink && session.link.PortBaudRate > 0) {
        seconds =
            static_cast<double>(bytes) * (10.0 / session.link.PortBaudRate + kSerialByteOverhead);
    } else {
        // Without a measured speed, 50 kB/s is assumed for parallel and 100 kB/s otherwise; 200000
        // bytes over USB then give 2 s.
        double speed = session.MeasuredThroughput(kind);
        if (speed <= 0)
            speed = kind == kParallelLink ? 50e3 : 100e3;
        seconds = static_cast<double>(bytes) / speed;
    }
    return std::max(1, static_cast<int>(std::lround(seconds)));
}

MemoryListing PrintListing(const Session& session, Memory memory) {
    const MemoryDescriptor& d = Describe(memory);
    if (d.addressedByKey) {
        return NvListing(session);
    }
    // A download this session makes the held list authoritative over the stored file.
    if (session.*d.downloaded) {
        return Listing(memory, (session.logos.*d.held).Entries());
    }
    // An unfinished download left the FLASH unknown: no list is believed.
    const bool unknown = d.storedFile != nullptr && session.logos.StoredFlashUnknown;
    // Memories without a stored file, and a FLASH left unknown, list nothing.
    MemoryListing listing = Listing(memory, d.storedFile != nullptr && !unknown
                                                ? (session.logos.*d.storedFile).Entries()
                                                : std::vector<LogoEntry>{});
    if (unknown)
        listing.countText = Localize(msg::kFlashUnknownShort);
    return listing;
}

std::vector<int> RowsOfLogoNumbers(const Session& session, Memory memory,
                                   const std::vector<int>& numbers) {
    std::vector<int> rows;
    for (int number : numbers) {
        // The row may fall outside the list; UnlistedLogoNumbers does the range check.
        if (!Describe(memory).addressedByKey) {
            rows.push_back(number - FirstLogoNumber(memory));
            continue;
        }
        // For keyed memory, each number is matched against the current NV rows by its key. The
        // rows are sorted at the end, so the order of the input numbers is not kept.
        const std::vector<NvRow> listed = NvRows(session);
        for (std::size_t row = 0; row < listed.size(); ++row) {
            if (listed[row].key == NvKeyOf(number))
                rows.push_back(static_cast<int>(row));
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<int> UnlistedLogoNumbers(const Session& session, Memory memory,
                                     const std::vector<int>& numbers) {
    // The row count comes from PrintListing, so the check agrees with what the print page shows.
    const auto listed = static_cast<int>(PrintListing(session, memory).entries.size());
    std::vector<int> unlisted;
    for (int number : numbers) {
        const std::vector<int> rows = RowsOfLogoNumbers(session, memory, {number});
        if (rows.empty() || rows.front() < 0 || rows.front() >= listed)
            unlisted.push_back(number);
    }
    return unlisted;
}

bool LogoNumbersListed(const Session& session, Memory memory, const std::vector<int>& numbers) {
    const MemoryDescriptor& d = Describe(memory);
    // A stored memory not downloaded this session whose content is unknown refuses every number
    // with a single message.
    if (d.storedFile != nullptr && !(session.*d.downloaded) && session.logos.StoredFlashUnknown) {
        ShowInformation(session.channel, msg::kFlashContentUnknown);  // no number can be believed
        return false;
    }
    const std::vector<int> unlisted = UnlistedLogoNumbers(session, memory, numbers);
    // Each unlisted number is told separately: by key for NV, by memory name and number otherwise.
    for (int number : unlisted) {
        ShowInformation(session.channel,
                        Describe(memory).addressedByKey
                            ? FormatText(msg::kNvKeyNotInPrinter, NvKeyOf(number).c_str())
                            : FormatText(msg::kLogoNumberNotStored, TextsOf(memory).name, number));
    }
    return unlisted.empty();
}

}  // namespace stampa
