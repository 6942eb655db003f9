/*
 * Decodes printer answers from the bytes received so far, so a caller can call a parser again
 * after each read with the growing buffer. Each parser returns Incomplete until the closing 00
 * arrives. It returns Malformed as soon as any byte already present breaks the expected shape. It
 * writes its output only when it returns Complete. DecodeStatus and IsStatusByte work on single
 * real-time status bytes instead.
 */
#include "protocol/answers.h"

namespace stampa {
namespace {

constexpr unsigned char kHeader = 0x37;
constexpr std::size_t kMaxDigits = 18;     // fits a long long
// Each key takes two bytes, so 512 bytes cap a block at 256 keys.
constexpr std::size_t kMaxKeyBytes = 512;  // 256 keys a block, more than any printer holds

}  // namespace

PrinterStatus DecodeStatus(unsigned char printer, unsigned char offlineCause,
                           unsigned char paperSensor) {
    PrinterStatus status;
    status.offline = (printer & 0x08) != 0;
    status.coverOpen = (offlineCause & 0x04) != 0;
    status.paperNearEnd = (paperSensor & 0x0C) != 0;
    status.paperEnd = (paperSensor & 0x60) != 0;
    return status;
}

bool IsStatusByte(unsigned char byte) {
    // The mask keeps bits 0, 1, 4 and 7, and only bits 1 and 4 may be set among them. For example
    // 16h gives 12h and counts as a status, while ACK (06h) gives 02h and does not.
    return (byte & 0x93) == 0x12;
}

AnswerState ParseCapacityAnswer(const std::vector<unsigned char>& received,
                                unsigned char identifier, long long& bytes) {
    // Only bytes that have arrived are checked, so an empty or one-byte buffer passes here and
    // ends up Incomplete.
    if ((!received.empty() && received[0] != kHeader) ||
        (received.size() > 1 && received[1] != identifier)) {
        return AnswerState::Malformed;
    }
    long long value = 0;
    for (std::size_t i = 2; i < received.size(); ++i) {
        const unsigned char c = received[i];
        // A trace of 37 30 31 32 00: the value becomes 1, then 12, and the 00 at index 4 completes
        // it with 12.
        if (c == 0x00) {
            if (i == 2)
                return AnswerState::Malformed;  // no digit at all
            bytes = value;
            return AnswerState::Complete;
        }
        // The 19th digit (i = 20) is rejected before it is multiplied in, so at most 18 digits are
        // taken and the value never overflows.
        if (c < '0' || c > '9' || i - 2 >= kMaxDigits) {
            return AnswerState::Malformed;
        }
        value = value * 10 + (c - '0');
    }
    return AnswerState::Incomplete;
}

AnswerState ParseKeyBlock(const std::vector<unsigned char>& received, KeyBlock& block) {
    const std::size_t n = received.size();
    if ((n > 0 && received[0] != kHeader) || (n > 1 && received[1] != 0x72) ||
        (n > 2 && received[2] != 0x40 && received[2] != 0x41)) {
        return AnswerState::Malformed;
    }
    for (std::size_t i = 3; i < n; ++i) {
        if (received[i] == 0x00) {
            // An odd count of bytes before the 00 leaves a key byte without its partner.
            if ((i - 3) % 2 != 0)
                return AnswerState::Malformed;  // half a key
            block.last = received[2] == 0x40;
            // The keys are cleared so that a reused KeyBlock is not appended to.
            block.keys.clear();
            for (std::size_t k = 3; k < i; k += 2)
                block.keys.push_back(std::string{static_cast<char>(received[k]),
                                                 static_cast<char>(received[k + 1])});
            return AnswerState::Complete;
        }
        // The 00 is tested first, so a full block of 512 key bytes still completes; a 513th key
        // byte is Malformed.
        if (received[i] < 32 || received[i] > 126 || i - 3 >= kMaxKeyBytes) {
            return AnswerState::Malformed;
        }
    }
    return AnswerState::Incomplete;
}

AnswerState ParseInfoText(const std::vector<unsigned char>& received, std::string& text) {
    if (!received.empty() && received[0] != 0x5F)
        return AnswerState::Malformed;
    for (std::size_t i = 1; i < received.size(); ++i) {
        if (received[i] == 0x00) {
            // The text excludes both the leading 5Fh and the closing 00.
            text.assign(received.begin() + 1, received.begin() + static_cast<long>(i));
            return AnswerState::Complete;
        }
        // Characters may sit at indexes 1..kMaxInfoText. A 00 at index 81 still completes, but an
        // 81st character is Malformed.
        if (received[i] < 0x20 || received[i] > 0x7E || i > kMaxInfoText)
            return AnswerState::Malformed;
    }
    return AnswerState::Incomplete;
}

namespace {

// This is the m byte that AutoLogoCommand writes after fn; each answer form repeats it.
constexpr unsigned char kAutoLogoM = 0x02;
constexpr std::size_t kMaxTriggerPairs = 16;

bool KeyByte(unsigned char b) {
    return b >= 0x20 && b <= 0x7E;
}

// The bare parameters 02 kc1 kc2 a [n] at `at` of `received`, `length` bytes.
bool DecodeBareSetting(const std::vector<unsigned char>& received, std::size_t at,
                       AutoLogoPlace place, AutoLogoSetting& setting) {
    // Precondition: the caller has checked that `received` holds the whole bare form from `at`,
    // which is 5 bytes for Top and 4 for Bottom.
    const unsigned char a = received[at + 3];
    if (received[at] != kAutoLogoM || !KeyByte(received[at + 1]) || !KeyByte(received[at + 2]) ||
        a < 0x30 || a > 0x32)
        return false;
    setting.set = true;
    setting.key = {static_cast<char>(received[at + 1]), static_cast<char>(received[at + 2])};
    // The bytes 30h..32h map to LogoAlign 0..2, the inverse of AlignByte.
    setting.align = static_cast<LogoAlign>(a - 0x30);
    // Only the top form carries an n byte; a bottom logo keeps lines at 0.
    setting.lines = place == AutoLogoPlace::Top ? received[at + 4] : 0;
    return true;
}

}  // namespace

AnswerState ParseAutoLogoAnswer(const std::vector<unsigned char>& received, AutoLogoPlace place,
                                AutoLogoSetting& setting, AutoLogoAnswerForm& form) {
    const std::size_t bare = place == AutoLogoPlace::Top ? 5 : 4;
    const std::size_t n = received.size();
    if (n == 0)
        return AnswerState::Incomplete;
    if (received[0] == kAutoLogoM) {
        if (n < bare)
            return AnswerState::Incomplete;
        // Decoding into a local leaves `setting` and `form` untouched on Malformed.
        AutoLogoSetting decoded;
        if (!DecodeBareSetting(received, 0, place, decoded))
            return AnswerState::Malformed;
        setting = decoded;
        form = AutoLogoAnswerForm::Bare;
        return AnswerState::Complete;
    }
    // The block: 37 id c, then 00 (nothing set) or the bare form and 00.
    if (received[0] != kHeader || (n > 2 && received[2] != static_cast<unsigned char>(place)) ||
        (n > 3 && received[3] != 0x00 && received[3] != kAutoLogoM))
        return AnswerState::Malformed;
    // A set logo in block form needs 37, id, c, the bare form and 00. For a top logo that is 3 + 5
    // + 1 = 9 bytes.
    if (n < 4 || (received[3] == kAutoLogoM && n < 3 + bare + 1))
        return AnswerState::Incomplete;
    // The default (set false) is what a "nothing set" block of 37 id c 00 returns as Complete.
    AutoLogoSetting decoded;
    if (received[3] == kAutoLogoM &&
        (!DecodeBareSetting(received, 3, place, decoded) || received[3 + bare] != 0x00))
        return AnswerState::Malformed;
    setting = decoded;
    form = AutoLogoAnswerForm::Block;
    return AnswerState::Complete;
}

AnswerState ParseAutoLogoTriggers(const std::vector<unsigned char>& received,
                                  std::vector<AutoLogoTrigger>& triggers) {
    const std::size_t n = received.size();
    // The identifier byte at index 1 is not checked.
    if ((n > 0 && received[0] != kHeader) || (n > 2 && received[2] != kAutoLogoExtended) ||
        (n > 3 && received[3] != kAutoLogoM))
        return AnswerState::Malformed;
    std::vector<AutoLogoTrigger> decoded;
    for (std::size_t i = 4; i < n; i += 2) {
        // A 00 where an event is due ends the list. For example, 37 id 32 02 40 31 00 gives one
        // trigger {40h, on}, and 37 id 32 02 00 gives none.
        if (received[i] == 0x00) {
            triggers = decoded;
            return AnswerState::Complete;
        }
        const unsigned char event = received[i];
        // The event is checked as soon as it arrives, before its n byte. A 17th pair is Malformed.
        if ((event != kTriggerCutFeed && (event < kTriggerPowerOn || event > kTriggerFeedButton)) ||
            decoded.size() >= kMaxTriggerPairs)
            return AnswerState::Malformed;
        // The event has arrived without its n byte, so the answer is Incomplete.
        if (i + 1 >= n)
            break;
        if (received[i + 1] != 0x30 && received[i + 1] != 0x31)
            return AnswerState::Malformed;
        decoded.push_back({event, received[i + 1] == 0x31});
    }
    return AnswerState::Incomplete;
}

}  // namespace stampa
