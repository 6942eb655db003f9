// The virtual printer's interpreter on any byte stream, fed in pieces of any
// size; the first byte's high bit makes it a Star printer in Star Line Mode.
#include <vector>

#include "vprinter/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    vprinter::PrinterOptions options;
    options.starLine = (data[0] & 0x80) != 0;
    vprinter::PrinterState state(options);
    std::size_t receipts = 0;
    vprinter::Session session(
        state, [](const std::vector<std::uint8_t>&) {}, [&](vprinter::Receipt&&) { ++receipts; });
    const std::size_t piece = 1 + (data[0] & 0x7F) % 64;
    for (std::size_t at = 1; at < size; at += piece) {
        session.Feed(data + at, std::min(piece, size - at));
    }
    session.End();
    return 0;
}
