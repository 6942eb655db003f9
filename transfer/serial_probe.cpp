/*
 * Finds a serial printer's baud rate and flow control. It opens the port afresh with each setting
 * from SerialProbeOrder and runs Holds on it twice. The first setting that passes is returned with
 * the model ID. A port that cannot be opened ends the probe with the reason. A progress callback
 * returning false cancels the probe. The time limit is checked only before each setting, so the
 * last try may run past it.
 */
#include "transfer/serial_probe.h"

#include "link/link_error.h"
#include "link/link_open.h"
#include "link/port.h"
#include "link/send.h"
#include "link/serial/serial_link.h"
#include "protocol/commands.h"
#include "transfer/printer_queries.h"

namespace stampa {
namespace {

// The check on an open port: two valid status bytes and a model ID.
bool Holds(PortHandleValue handle, int& modelId) {
    // CAN ends any command left half-sent by a try at another setting before the status question
    // goes out.
    if (!Send(handle, static_cast<unsigned char>(CAN)))
        return false;
    unsigned char status = 0;
    for (int i = 0; i < 2; ++i) {
        if (QueryStatusByte(handle, 1, status, kSerialProbeAnswerMs) != QueryResult::Answered)
            return false;
    }
    return QueryModelId(handle, modelId, kSerialProbeAnswerMs) == QueryResult::Answered;
}

}  // namespace

std::vector<SerialSetting> SerialProbeOrder() {
    std::vector<SerialSetting> order;
    // Seven rates times four flow modes give 28 settings.
    for (const int baud : {9600, 115200, 57600, 38400, 19200, 4800, 2400}) {
        for (const int flow : {2, kFlowNone, 0, 1})
            order.push_back({baud, flow});
    }
    return order;
}

SerialProbeResult ProbeSerialSettings(const std::string& port,
                                      const std::function<bool(int, int)>& progress) {
    SerialProbeResult result;
    const auto deadline = std::chrono::steady_clock::now() + kSerialProbeLimit;
    const std::vector<SerialSetting> order = SerialProbeOrder();
    for (std::size_t i = 0; i < order.size() && std::chrono::steady_clock::now() < deadline; ++i) {
        LinkError why;
        const PortHandleValue handle =
            SerialOpenUntested(port, order[i].baud, order[i].flowMode, &why);
        if (handle == kNoHandle) {
            result.portFailed = true;
            result.reason = DescribeLinkError(why);
            return result;
        }
        int id = -1;
        // Both checks must pass; the model ID kept is the second one's.
        const bool holds = Holds(handle, id) && Holds(handle, id);
        // Closed before returning so the next setting, or the caller, opens the port afresh.
        PortClose(handle);
        if (holds) {
            result.found = order[i];
            result.modelId = id;
            return result;
        }
        if (progress && !progress(static_cast<int>(i + 1), static_cast<int>(order.size()))) {
            result.cancelled = true;
            return result;
        }
    }
    return result;
}

std::string SerialLinkText(const std::string& port, const SerialSetting& setting) {
    return "serial:" + port + ":" + std::to_string(setting.baud) +
           ":None:1:" + FlowModeText(setting.flowMode);
}

}  // namespace stampa
