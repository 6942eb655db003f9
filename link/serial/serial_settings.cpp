/*
 * BuildDcb turns the six line parameters into the serial device control block. It copies the block
 * the port reported, overwrites the line settings, and applies the DTR/DSR defaults. Three flow
 * modes then change some of those defaults. Two functions return the fixed time-out sets used
 * during and after the link test.
 */
#include "link/serial/serial_settings.h"

namespace stampa {

Dcb BuildDcb(const Dcb& reported, int baud, int dataBits, int stopBits, int parity, int flowMode) {
    Dcb d = reported;
    // Every mode; unchanged, this is the DTR/DSR mode.
    d.BaudRate = static_cast<std::uint32_t>(baud);
    d.ByteSize = static_cast<std::uint8_t>(dataBits);
    d.StopBits = static_cast<std::uint8_t>(stopBits);
    d.Parity = static_cast<std::uint8_t>(parity);
    d.fOutxCtsFlow = false;
    d.fOutxDsrFlow = true;
    d.fDtrControl = kControlEnable;
    d.fOutX = false;
    d.fInX = false;
    d.fRtsControl = kControlDisable;
    // Output waits on CTS, and RTS replaces DTR as the asserted line.
    if (flowMode == 0) {  // RTS/CTS
        d.fOutxCtsFlow = true;
        d.fOutxDsrFlow = false;
        d.fDtrControl = kControlDisable;
        d.fRtsControl = kControlEnable;
    } else if (flowMode == kFlowNone) {  // none: DTR and RTS asserted, neither watched
        d.fOutxDsrFlow = false;
        d.fRtsControl = kControlEnable;
    } else if (flowMode == 1) {  // Xon/Xoff
        d.fOutxDsrFlow = false;
        d.fDtrControl = kControlDisable;
        d.fOutX = true;
        d.fInX = true;
        d.XonChar = 0x11;
        d.XoffChar = 0x13;
    }
    return d;
}

CommTimeouts LinkTestTimeouts() {
    // The serial link writes one byte per call, so each byte may take 1000 + 200 = 1200 ms while
    // the link is tested.
    return {0xFFFFFFFF, 0, 0, 1000, 200};
}

CommTimeouts LongTimeouts() {
    // After the test, one byte may take 50000 + 90000 = 140000 ms.
    return {0xFFFFFFFF, 0, 0, 50000, 90000};
}

}  // namespace stampa
