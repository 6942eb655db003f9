// A serial printer's rate and handshake found by probing: each setting tried
// in turn, most likely first, on the port opened afresh; CAN first (so a
// command left half-sent by an earlier try ends), then the check — the
// real-time status (DLE EOT 1) answered twice with a valid status byte and
// the model ID (GS I 1) answered — made twice. The first setting that holds
// is the printer's. The whole probe ends within kSerialProbeLimit.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stampa {

inline constexpr std::chrono::seconds kSerialProbeLimit{20};
inline constexpr int kSerialProbeAnswerMs = 300;

struct SerialSetting {
    int baud = 9600;
    int flowMode = 2;  // as LinkSettings::flowMode
    bool operator==(const SerialSetting&) const = default;
};

// 9600 and 115200 first, then 57600, 38400, 19200, 4800 and 2400; at each
// rate DTR/DSR (the program's default), none, RTS/CTS and XON/XOFF.
std::vector<SerialSetting> SerialProbeOrder();

struct SerialProbeResult {
    std::optional<SerialSetting> found;
    int modelId = -1;
    bool cancelled = false;
    bool portFailed = false;  // the port could not be opened at all
    std::string reason;       // why, in the operator's words
};

// `progress(done, total)` after each setting; returning false cancels. Runs
// on the caller's thread (a worker of the page, or stampa-cli's).
SerialProbeResult ProbeSerialSettings(const std::string& port,
                                      const std::function<bool(int, int)>& progress = {});

// "serial:COM1:38400:None:1:DTR/DSR", as stampa-cli's --link takes it.
std::string SerialLinkText(const std::string& port, const SerialSetting& setting);

}  // namespace stampa
