// Questions to the printer, each an exchange of its own on the open link: the
// real-time status, the NV graphics capacity and the key codes it holds. None
// is ever sent inside a download, a print or the link test. Runs on the
// caller's thread; each answer is waited for at most 2000 ms.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "protocol/answers.h"

namespace stampa {

enum class QueryResult {
    Answered,
    CannotRead,  // the link cannot read (parallel, spooler) or none is open
    NoAnswer,    // the printer stayed silent
    Garbled,     // the answer could not be understood
    LinkFailed,  // the question could not be sent or the link failed
};

// The link failed, or the answer could not be understood: what was to follow
// the question fails (silence and a link that cannot read do not).
inline bool ExchangeFailed(QueryResult result) {
    return result == QueryResult::LinkFailed || result == QueryResult::Garbled;
}

inline constexpr int kAnswerWaitMs = 2000;
// The key list (QueryNvKeys): at most 99 keys, and every block after the first
// within this many milliseconds all told — 99 keys are about 220 bytes, under
// a second at 2400 baud, so a printer still sending after that is not
// understood; the exchange ends with CAN and the reason (Garbled).
inline constexpr std::size_t kMaxNvKeysListed = 99;
inline constexpr int kKeyListMoreMs = 6000;

// Each of the three answers must be a status byte (protocol/answers.h); any other
// byte makes the answer Garbled, never "normal".
QueryResult QueryStatus(PortHandleValue handle, PrinterStatus& status);
// One real-time status byte (DLE EOT n), waited for at most `waitMs`.
QueryResult QueryStatusByte(PortHandleValue handle, int n, unsigned char& byte,
                            int waitMs = kAnswerWaitMs);

// The NV graphics capacity (`free`: what is left of it), in bytes.
QueryResult QueryNvCapacity(PortHandleValue handle, bool free, long long& bytes);

// The key codes of the NV graphics held, in the printer's order. Every block,
// the last one included, is answered with ACK; a malformed block is asked for
// again once (NAK); a second one ends the exchange (CAN). `waitMs` bounds the
// wait for each block (longer right after NV writes, which the printer
// finishes before it answers).
QueryResult QueryNvKeys(PortHandleValue handle, std::vector<std::string>& keys,
                        int waitMs = kAnswerWaitMs);

// The automatic top or bottom logo's setting (FS ( E function 61); `form`
// tells how the printer answered.
QueryResult QueryAutoLogo(PortHandleValue handle, AutoLogoPlace place, AutoLogoSetting& setting,
                          AutoLogoAnswerForm& form);
// The extended settings (block form only).
QueryResult QueryAutoLogoTriggers(PortHandleValue handle, std::vector<AutoLogoTrigger>& triggers);

// GS I: a text (65 firmware, 66 maker, 67 model name), and the model ID byte (1).
QueryResult QueryInfoText(PortHandleValue handle, int n, std::string& text,
                          int waitMs = kAnswerWaitMs);
QueryResult QueryModelId(PortHandleValue handle, int& id, int waitMs = kAnswerWaitMs);

}  // namespace stampa
