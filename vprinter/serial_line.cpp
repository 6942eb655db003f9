/*
 * Compares the serial settings a program put on its pseudo-terminal with the rate and handshake
 * the virtual printer is set to. FitOfLine reads termios through the master fd, turns the output
 * speed into a baud number through RateOf, and names the handshake from CRTSCTS or IXON. Lower
 * makes flow names case-insensitive, both for KnownFlow and for the comparison. The rate is
 * checked before the handshake, so a line wrong in both reports OtherRate.
 */
#include "vprinter/serial_line.h"

#include <termios.h>

#include <algorithm>
#include <cctype>

namespace vprinter {
namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Speeds outside the table give 0. A 0 differs from any nonzero rate the printer is set to, so
// such a line reports OtherRate.
int RateOf(speed_t speed) {
    const struct {
        speed_t speed;
        int rate;
    } rates[] = {{B1200, 1200},   {B2400, 2400},     {B4800, 4800},
                 {B9600, 9600},   {B19200, 19200},   {B38400, 38400},
                 {B57600, 57600}, {B115200, 115200}, {B230400, 230400}};
    for (const auto& r : rates) {
        if (r.speed == speed)
            return r.rate;
    }
    return 0;
}

}  // namespace

bool KnownFlow(const std::string& flow) {
    const std::string f = Lower(flow);
    return f == "none" || f == "rts/cts" || f == "dtr/dsr" || f == "xon/xoff";
}

LineFit FitOfLine(int fd, const SerialLine& printer, std::string& what) {
    termios t{};
    // On failure `what` is left as the caller passed it.
    if (tcgetattr(fd, &t) != 0)
        return LineFit::Same;  // nothing to compare with
    const int rate = RateOf(cfgetospeed(&t));
    // RTS/CTS is named when both it and IXON are set. For example, CRTSCTS with IXON yields
    // "rts/cts".
    const std::string flow = (t.c_cflag & CRTSCTS) ? "rts/cts"
                             : (t.c_iflag & IXON)  ? "xon/xoff"
                                                   : "none";
    what = std::to_string(rate) + " " + flow;
    // For example, a printer at 9600 and a program at 19200 with CRTSCTS gives OtherRate with
    // `what` = "19200 rts/cts".
    if (printer.rate != 0 && rate != printer.rate)
        return LineFit::OtherRate;
    std::string expected = Lower(printer.flow);
    if (expected == "dtr/dsr")
        expected = "none";  // no DSR line on a pseudo-terminal
    if (!expected.empty() && expected != flow)
        return LineFit::OtherHandshake;
    return LineFit::Same;
}

}  // namespace vprinter
