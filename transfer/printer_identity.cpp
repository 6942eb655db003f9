#include "transfer/printer_identity.h"

#include <algorithm>

#include "common/messages.h"
#include "common/text_format.h"
#include "logos/record_holder.h"
#include "protocol/commands.h"
#include "transfer/printer_queries.h"

namespace stampa {

PrinterIdentity AskIdentity(PortHandleValue handle, int waitMs) {
    PrinterIdentity identity;
    const struct {
        int n;
        std::string* text;
    } questions[] = {{kInfoMaker, &identity.maker},
                     {kInfoModelName, &identity.model},
                     {kInfoFirmware, &identity.firmware}};
    for (const auto& q : questions) {
        std::string text;
        const QueryResult result = QueryInfoText(handle, q.n, text, waitMs);
        if (result == QueryResult::Answered)
            *q.text = text;
        else if (result != QueryResult::Garbled)
            return identity;  // cannot read, silent, or the link failed
    }
    // Many printers know no serial number: one that answered the rest at once
    // answers this at once too where it knows it, so it is waited for less.
    std::string serial;
    // The wait is the shorter of the two, so the default 1000 ms becomes 300 ms; silence here only
    // leaves the serial empty, and the model ID is still asked.
    const QueryResult told =
        QueryInfoText(handle, kInfoSerialNumber, serial, std::min(waitMs, kSerialNumberWaitMs));
    if (told == QueryResult::Answered)
        identity.serial = serial;
    else if (told != QueryResult::Garbled && told != QueryResult::NoAnswer)
        return identity;
    int id = 0;
    if (QueryModelId(handle, id, waitMs) == QueryResult::Answered)
        identity.modelId = id;
    return identity;
}

std::string RecordHolderOf(const std::optional<PrinterIdentity>& identity,
                           const std::string& link) {
    // The printer owns its records only when it gave a serial number and also a maker or model;
    // otherwise the link's name is the holder.
    if (!identity || identity->serial.empty() || !identity->Known())
        return link;
    return PrinterHolder(identity->maker, identity->model, identity->serial);
}

std::string IdentityText(const PrinterIdentity& identity) {
    std::string text = identity.maker;
    if (!identity.model.empty())
        text += (text.empty() ? "" : " ") + identity.model;
    // Firmware is appended only after a maker or model, so a printer that told only its firmware
    // gives an empty text.
    if (!identity.firmware.empty() && !text.empty())
        text += FormatText(msg::kIdentityFirmwareFormat, identity.firmware.c_str());
    return text;
}

}  // namespace stampa
