// The virtual printer as a running process: its transports, one printer state
// behind them, receipts written to a folder.
#pragma once

#include <string>
#include <vector>

#include "vprinter/printer.h"
#include "vprinter/serial_line.h"

namespace vprinter {

struct ServerOptions {
    PrinterOptions printer;
    std::string statePath;                 // FLASH logos kept here
    std::string outDir = ".";              // receipts, and the journal of commands, go here
    std::vector<std::string> serialLinks;  // pseudo-terminals linked at these paths
    std::vector<std::string> usbDevices;   // FIFOs at these paths (DIR/lpN)
    std::vector<std::string> tcpListen;    // [HOST:]PORT
    std::vector<std::string> lptSims;      // simulated parallel ports (shared files)
    long long stallAfter = -1;             // stop reading a connection after this many bytes
    long long dropAfter = -1;              // close a connection after this many bytes
    // Close a connection once the printer has logged a line holding this
    // ("AUTO top": after it took an automatic top logo's setting).
    std::string dropAfterLog;
    bool garbageAnswers = false;  // every answer's bytes become FFh, as a broken line reads
    std::string capturePath;      // every received byte is appended here
    SerialLine serialLine;        // the serial side's rate and handshake
};

// In the receipts' folder: every command each connection sent, logged as
// the receipts' logs are, "[usb DEVICE] FS q 2", whether anything was printed
// or not (a receipt is written only for what was printed); each connection
// ends with the line kConnectionEnded.
inline constexpr const char* kJournalFile = "commands.log";
inline constexpr const char* kConnectionEnded = "--- end of connection";

// Runs until SIGINT or SIGTERM. The exit status.
int RunServer(const ServerOptions& options);

}  // namespace vprinter
