/*
 * Opens the serial link and proves a printer answers on it. SerialOpen sends names starting with L
 * to the parallel link and opens every other name through OpenSerialPort with the link-test
 * time-outs. Only names starting with C are then tested. A failed test closes the port and reports
 * either the write failure the connection recorded or a plain test failure. SerialLinkTest asks
 * for status, waits for an answer byte, sends a line feed, and only then switches to the
 * after-test time-outs.
 */
#include "link/serial/serial_link.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "link/link_error.h"
#include "link/parallel/parallel_link.h"
#include "link/port.h"
#include "link/senders.h"
#include "link/serial/serial_port.h"
#include "protocol/commands.h"

namespace stampa {
namespace {

// The cast gives null when the handle has no connection or its connection is not a SerialPort, and
// SerialLinkTest then returns 0.
std::shared_ptr<SerialPort> SerialConnection(PortHandleValue handle) {
    return std::dynamic_pointer_cast<SerialPort>(FindConnection(handle));
}

}  // namespace

int ComNumber(const std::string& name) {
    // The prefix is matched case-insensitively and atoi reads only the leading digits: "com12"
    // gives 12, "COM3x" gives 3, and "COM0" or "COMx" give 0.
    if (name.size() < 4 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
        std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
        std::toupper(static_cast<unsigned char>(name[2])) != 'M') {
        return 0;
    }
    const int n = std::atoi(name.c_str() + 3);
    return n > 0 ? n : 0;
}

PortHandleValue SerialOpen(const std::string& name, int baud, int dataBits, int stopBits,
                           int parity, int flowMode, const SerialTimings& timings,
                           const ParallelSettings& parallel, LinkError* why) {
    if (!name.empty() && (name[0] == 'L' || name[0] == 'l')) {
        return ParallelPortOpen(name, parallel, why);  // the port's registers, not a device file
    }
    // Only the first letter is checked, so a path such as /dev/ttyUSB0 is opened and returned
    // without a link test.
    const bool comPort = !name.empty() && (name[0] == 'C' || name[0] == 'c');
    const PortHandleValue handle = OpenSerialPort(name, comPort, baud, dataBits, stopBits, parity,
                                                  flowMode, timings.linkTest, why);
    if (handle == kNoHandle || !comPort) {
        return handle;
    }
    if (SerialLinkTest(handle, timings) == 0) {
        const auto port = FindConnection(handle);
        const LinkError failure = port ? port->LastError() : LinkError{};
        // A failure while writing keeps the system's reason and device from the connection; any
        // other failure, such as no answer in time, is reported as a test failure with no OS
        // error, against the device the name resolves to.
        if (failure.step == LinkStep::Write)
            NoteLinkError(why, failure.step, failure.osError, failure.device, failure.detail);
        else
            NoteLinkError(why, LinkStep::Test, 0, SerialDevicePath(name));
        PortClose(handle);
        return kNoHandle;
    }
    return handle;
}

PortHandleValue SerialOpenUntested(const std::string& name, int baud, int flowMode,
                                   LinkError* why) {
    // The line is fixed at 8 data bits, one stop bit (0) and no parity (0), and the name is always
    // treated as a COM port.
    return OpenSerialPort(name, true, baud, 8, 0, 0, flowMode, LinkTestTimeouts(), why);
}

int SerialLinkTest(PortHandleValue handle, const SerialTimings& t) {
    const auto port = SerialConnection(handle);
    // On failure the port is left open, and SerialOpen closes it.
    if (!port || SendStatusRequest(handle) == 0) {
        return 0;
    }
    // Wait for the answer without reading it: it stays in the input queue.
    if (!port->InputArrives(t.statusWait)) {
        return 0;
    }
    if (SendLineFeed(handle) == 0) {
        return 0;
    }
    // The long time-outs are set only after the whole exchange succeeds, so a failed test leaves
    // the link-test time-outs in place.
    port->SetTimeouts(t.afterTest);
    return 1;
}

}  // namespace stampa
