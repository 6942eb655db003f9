/*
 * Works out what an NV download writes. ReadNvDefinition turns a 1-bit picture into a command head
 * and rows, whose digest is compared with the record of what was sent over the link.
 * PlanNvDownload copies the input's logos and either marks each one Define (replaceAll) or chooses
 * Unchanged, Define or DeleteThenDefine per logo, tracking the printer's free room with Room. The
 * counting methods read the finished plan's actions and dropped keys.
 */
#include "transfer/nv_plan.h"

#include <algorithm>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "logos/row_image.h"

namespace stampa {

// One XXH3 stream over the head, then the rows. The head is built from the key's number, so the
// same picture under another key hashes a different head.
std::uint64_t NvDefinition::Digest() const {
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    XXH3_64bits_update(&state, head.data(), head.size());
    XXH3_64bits_update(&state, rows.data(), rows.size());
    return XXH3_64bits_digest(&state);
}

std::optional<NvDefinition> ReadNvDefinition(const std::string& path, int number) {
    auto image = LoadRowImage(path);
    if (!image) {
        return std::nullopt;
    }
    auto head = DefineNvGraphicHead(number, image->width, image->height);
    if (!head) {
        return std::nullopt;
    }
    return NvDefinition{std::move(*head), std::move(image->data)};
}

// Example: 100 x 50 dots gives 11 + 13 x 50 = 661 bytes, because each row rounds up to whole
// bytes.
long long NvDefinitionBytes(long long width, long long height) {
    return 11 + (width + 7) / 8 * height;
}

int NvPlan::Defined() const {
    return static_cast<int>(std::count_if(logos.begin(), logos.end(), [](const NvPlannedLogo& l) {
        return l.action != NvAction::Unchanged;
    }));
}

int NvPlan::Unchanged() const {
    return static_cast<int>(logos.size()) - Defined();
}

int NvPlan::Deleted() const {
    return static_cast<int>(dropped.size()) +
           static_cast<int>(std::count_if(logos.begin(), logos.end(), [](const NvPlannedLogo& l) {
               return l.action == NvAction::DeleteThenDefine;
           }));
}

// Example: one logo deleted then defined and two unchanged give 1 + 1 = 2 writes, the summary's
// "(2 NV writes)".
int NvPlan::NvWrites() const {
    return Defined() + Deleted() + (replaceAll ? 1 : 0) + static_cast<int>(autoLogoCancels.size());
}

namespace {

// Room while the definitions go in, as the printer counts it: a definition
// under a key it holds needs room for the new data before the old is released.
class Room {
  public:
    // An empty free_ means the capacity is unknown: Holds then says yes to anything, and Release
    // and Take change nothing.
    explicit Room(std::optional<long long> free) : free_(free) {}
    bool Known() const { return free_.has_value(); }
    bool Holds(long long bytes) const { return !free_ || bytes <= *free_; }
    void Release(long long bytes) {
        if (free_)
            *free_ += bytes;
    }
    void Take(long long bytes) {
        if (free_)
            *free_ -= bytes;
    }

  private:
    std::optional<long long> free_;
};

// Everything is deleted first, so every logo is sent, dropped stays empty, and only the total
// capacity can judge fits.
void PlanReplaceAll(const NvPlanInput& in, NvPlan& plan) {
    for (NvPlannedLogo& logo : plan.logos) {
        logo.action = NvAction::Define;
        plan.bytesSent += logo.bytes;
    }
    if (in.totalBytes) {
        plan.fits = plan.bytesSent <= *in.totalBytes;
    }
}

}  // namespace

NvPlan PlanNvDownload(const NvPlanInput& in) {
    NvPlan plan;
    plan.replaceAll = in.replaceAll;
    plan.logos = in.logos;
    plan.sent = in.sent;
    plan.link = in.link;
    plan.checkAfterWrites = in.printerKeys.has_value();
    if (in.replaceAll) {
        PlanReplaceAll(in, plan);
        return plan;
    }
    plan.printerKnown = in.printerKeys.has_value();
    // Without a key list every key counts as held, so keys of the previous list beyond the new one
    // are deleted without being seen.
    const auto onPrinter = [&](const std::string& key) {
        return !in.printerKeys || std::find(in.printerKeys->begin(), in.printerKeys->end(), key) !=
                                      in.printerKeys->end();
    };
    const auto heldBytes = [&](int number) {
        for (const NvHeldLogo& held : in.previous)
            if (held.number == number)
                return held.bytes;
        return 0LL;  // not ours, or not known: no room counted on
    };
    Room room(plan.printerKnown ? in.freeBytes : std::nullopt);
    const int count = static_cast<int>(plan.logos.size());
    for (const NvHeldLogo& held : in.previous) {
        if (held.number > count && onPrinter(NvKeyOf(held.number))) {
            plan.dropped.push_back(NvKeyOf(held.number));
            room.Release(held.bytes);
        }
    }
    std::sort(plan.dropped.begin(), plan.dropped.end());
    for (NvPlannedLogo& logo : plan.logos) {
        const std::string key = NvKeyOf(logo.number);
        const bool present = plan.printerKnown && onPrinter(key);
        // Unchanged needs all three: the key read on the printer, a readable definition (digest
        // not 0), and the same digest recorded for this link.
        if (present && logo.digest != 0 && in.sent.Find(in.link, key) == logo.digest) {
            logo.action = NvAction::Unchanged;
            continue;
        }
        plan.bytesSent += logo.bytes;
        const long long old = present ? heldBytes(logo.number) : 0;
        // Example: free 1000, a changed 1500-byte logo whose key holds 800. It does not fit beside
        // the old one, so DeleteThenDefine; free becomes 1800, fits holds, and 300 remain. A key
        // the printer does not hold never gets a delete; it can only fail fits.
        logo.action =
            !room.Holds(logo.bytes) && present ? NvAction::DeleteThenDefine : NvAction::Define;
        room.Release(old);  // before the definition when deleted first, else after it
        plan.fits = plan.fits && room.Holds(logo.bytes);
        room.Take(logo.bytes);
    }
    // With room unknown (keys or free bytes not told), only the total capacity is left to judge
    // by.
    if (!room.Known() && in.totalBytes) {
        plan.fits = plan.bytesSent <= *in.totalBytes;  // nothing can need more than all of it
    }
    return plan;
}

}  // namespace stampa
