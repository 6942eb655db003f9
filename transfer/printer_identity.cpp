#include "transfer/printer_identity.h"

#include "common/messages.h"
#include "common/text_format.h"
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
    int id = 0;
    if (QueryModelId(handle, id, waitMs) == QueryResult::Answered)
        identity.modelId = id;
    return identity;
}

std::string IdentityText(const PrinterIdentity& identity) {
    std::string text = identity.maker;
    if (!identity.model.empty())
        text += (text.empty() ? "" : " ") + identity.model;
    if (!identity.firmware.empty() && !text.empty())
        text += FormatText(msg::kIdentityFirmwareFormat, identity.firmware.c_str());
    return text;
}

}  // namespace stampa
