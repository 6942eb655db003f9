#include "transfer/print_job.h"

#include <cctype>
#include <string>

#include "common/language.h"
#include "common/messages.h"
#include "common/operator.h"
#include "common/outcome.h"
#include "common/text_format.h"
#include "link/port.h"
#include "link/send.h"
#include "link/senders.h"
#include "logos/logo_store.h"
#include "protocol/commands.h"
#include "transfer/job_failure.h"
#include "transfer/memory.h"
#include "transfer/nv_rows.h"
#include "transfer/paper_width.h"
#include "transfer/spooler_document.h"

namespace stampa {

std::vector<StoredLogo> StoredLogosOf(const Session& session, Memory memory) {
    const MemoryDescriptor& d = Describe(memory);
    std::vector<StoredLogo> logos;
    if (d.addressedByKey) {
        for (const NvRow& row : NvRows(session)) {
            const bool digits = std::isdigit(static_cast<unsigned char>(row.key[0])) &&
                                std::isdigit(static_cast<unsigned char>(row.key[1]));
            logos.push_back({digits ? std::stoi(row.key) : -1, row.key, row.entry});
        }
        return logos;
    }
    const bool fromFile = d.storedFile != nullptr && !(session.*d.downloaded);
    const CLogoList& list = fromFile ? session.logos.*d.storedFile : session.logos.*d.held;
    for (const LogoEntry& e : list.Entries()) {
        const int p = static_cast<int>(logos.size());
        logos.push_back({d.firstNumber + p, {}, e});
    }
    return logos;
}

namespace {

bool SendLabel(PortHandleValue handle, const std::string& name) {
    if (!Send(handle, "=============== LOGO " + name))
        return false;
    return SendLineFeed(handle) != 0;
}

// Prints one logo; false when an examined write failed.
bool PrintOne(PortHandleValue handle, const PrintRequest& request, const StoredLogo& logo,
              const MemoryDescriptor& d) {
    const FamilyCommands& family = CommandsOf(request.family);
    const int mode = request.scaling;
    // The alignment first, so every logo's label stands where its logo does.
    if (request.align != LogoAlign::Left && !Send(handle, family.alignment(request.align)))
        return false;
    if (request.label) {
        // A key of another tool's that is not a number is shown as it is.
        logo.number >= 0 ? SendLogoLabel(handle, logo.number) : SendLabel(handle, logo.key);
        if (SendLineFeed(handle) == 0) {
            return false;
        }
    }
    if (family.heightBeforeLogo)
        SendVerticalOffset(handle, PrintedHeight(static_cast<int>(logo.entry.height), mode));
    d.sendPrint(handle, family, mode, logo.number, logo.key);
    return SendLineFeed(handle) != 0;
}

}  // namespace

int PrintedHeight(int height, int scalingMode) {
    return ((height + 7) / 8) * (scalingMode / 2 + 1) * 8;
}

bool SendLogoLabel(PortHandleValue handle, int number) {
    if (number < 0 || number > 256) {
        return false;
    }
    return SendLabel(handle, std::to_string(number));
}

PrintResult RunStoredPrint(PortHandleValue handle, const PrintRequest& request) {
    const MemoryDescriptor& d = Describe(request.memory);
    const FamilyCommands& family = CommandsOf(request.family);
    // CAN's result counts for the stored memories only; then each logo; then FF.
    const int count = static_cast<int>(request.logos.size());
    JobPlace place{JobStage::SendingLogo, 1, count};
    const Bytes before = family.beforePrint();
    bool ok = before.empty() || Send(handle, before) || !d.cancelCounts;
    for (int i = 0; ok && i < count; ++i) {
        place.logo = i + 1;
        ok = PrintOne(handle, request, request.logos[static_cast<std::size_t>(i)], d);
    }
    if (ok)
        place = {JobStage::Finishing};
    // What follows on the receipt (the point-of-sale's text) starts on the left again.
    if (ok && request.align != LogoAlign::Left)
        ok = Send(handle, family.alignment(LogoAlign::Left)).ok;
    if (ok && family.formFeedAtEnd)
        ok = SendFormFeed(handle) != 0;
    // Printed only once the printer has taken the bytes (a network printer's
    // queue has emptied); every other link has delivered them with the writes.
    PrintResult result;
    if (!ok || PortFlush(handle) == 0)
        result.error = JobErrorAt(handle, JobFault::Link, place);
    else
        result.printed = count;
    return result;
}

}  // namespace stampa
