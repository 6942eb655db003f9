// The virtual printer's serial line: its rate and handshake (--serial-rate,
// --serial-flow), held against what the program set on the pseudo-terminal.
// Where they differ the bytes are not taken, as a real UART would not take
// them: a wrong rate reads as garbage and is answered with garbage, a wrong
// handshake blocks the line and nothing is answered.
#pragma once

#include <string>

namespace vprinter {

struct SerialLine {
    int rate = 0;      // 0: any
    std::string flow;  // "none", "rts/cts", "dtr/dsr", "xon/xoff"; empty: any
};

// Whether `flow` names a handshake (case ignored).
bool KnownFlow(const std::string& flow);

enum class LineFit { Same, OtherRate, OtherHandshake };

// The pseudo-terminal's settings (read through its master, `fd`) against the
// printer's; `what` names the program's settings ("9600 rts/cts") where they differ.
// A pseudo-terminal has no DSR line: DTR/DSR and none look alike there.
LineFit FitOfLine(int fd, const SerialLine& printer, std::string& what);

}  // namespace vprinter
