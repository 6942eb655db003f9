// The printer's answers to the questions of protocol/commands.h, decoded by pure
// functions from the bytes received so far.
#pragma once

#include <string>
#include <vector>

#include "protocol/commands.h"

namespace stampa {

// The real-time status (DLE EOT 1, 2 and 4).
struct PrinterStatus {
    bool offline = false;       // printer status, bit 3
    bool coverOpen = false;     // offline cause, bit 2
    bool paperNearEnd = false;  // paper sensor, bits 2-3
    bool paperEnd = false;      // paper sensor, bits 5-6
};
PrinterStatus DecodeStatus(unsigned char printer, unsigned char offlineCause,
                           unsigned char paperSensor);

// Whether a byte is a real-time status at all: every one has bits 1 and 4 set
// and bits 0 and 7 clear (0xx1xx10). Any other byte is not taken as a status.
bool IsStatusByte(unsigned char byte);

// How far the bytes received make an answer.
enum class AnswerState { Incomplete, Complete, Malformed };

// The answer to an NV capacity question: 37, the identifier, decimal digits,
// 00 — identifier 30 answers the capacity (function 48), 31 what is free of it
// (function 51). An answer with another identifier (a late answer to the
// other question) is Malformed. `bytes` holds the number when Complete.
inline constexpr unsigned char kCapacityAnswerId = 0x30;
inline constexpr unsigned char kFreeCapacityAnswerId = 0x31;
AnswerState ParseCapacityAnswer(const std::vector<unsigned char>& received,
                                unsigned char identifier, long long& bytes);

// One block of the key-code list: 37 72 st, pairs of key bytes (32..126), 00;
// st is 40 for the last block and 41 when more follow.
struct KeyBlock {
    bool last = true;
    std::vector<std::string> keys;
};
AnswerState ParseKeyBlock(const std::vector<unsigned char>& received, KeyBlock& block);

// The answer to GS I 65..67: 5Fh, printable ASCII (20h-7Eh), 00h; at most
// kMaxInfoText characters. Anything else is Malformed: never shown.
inline constexpr std::size_t kMaxInfoText = 80;
AnswerState ParseInfoText(const std::vector<unsigned char>& received, std::string& text);

// The answer to function 61 of FS ( E, the automatic top or bottom logo's
// setting. Printers answer in one of two forms, both taken:
//   bare:  02 kc1 kc2 a n (top) or 02 kc1 kc2 a (bottom);
//   block: 37, an identifier, c (the setting asked), the bare form, 00 —
//          or 37, identifier, c, 00 when nothing is set.
// Every byte is checked: key bytes 20h-7Eh, a 30h-32h. Anything else is
// Malformed, which a caller reports as "unconfirmed", never as "none".
struct AutoLogoSetting {
    bool set = false;
    std::string key;
    LogoAlign align = LogoAlign::Left;
    int lines = 0;  // n of the top logo
    bool operator==(const AutoLogoSetting&) const = default;
};
enum class AutoLogoAnswerForm { Bare, Block };
AnswerState ParseAutoLogoAnswer(const std::vector<unsigned char>& received, AutoLogoPlace place,
                                AutoLogoSetting& setting, AutoLogoAnswerForm& form);

// The answer to function 61 for the extended settings, in the block form
// only (the bare form has no end): 37, identifier, 32h, 02, pairs of event
// (30h, 40h-43h) and n (30h off, 31h on), 00.
AnswerState ParseAutoLogoTriggers(const std::vector<unsigned char>& received,
                                  std::vector<AutoLogoTrigger>& triggers);

}  // namespace stampa
