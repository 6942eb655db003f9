/*
 * Interprets a printer's incoming byte stream one command at a time. Feed appends bytes to a
 * pending buffer, and Step dispatches on the first byte to the ESC, FS, GS and DLE handlers. Each
 * handler returns the bytes it consumed, or 0 to wait for more, and whatever stays unconsumed
 * carries over to the next Feed. Printable text collects in a line that FlushLine turns into a
 * receipt item with the current size and justification. FF and GS V hand the finished receipt to
 * the receipt callback. Answers go through Answer, which honours noStatus, and every log line is
 * kept with the receipt and also passed to the log callback.
 */
#include "vprinter/printer.h"

#include <algorithm>
#include <cstdio>

namespace vprinter {
namespace {

constexpr std::uint8_t LF = 0x0A, FF = 0x0C, CR = 0x0D, HT = 0x09, CAN = 0x18;
constexpr std::uint8_t ESC = 0x1B, FS = 0x1C, GS = 0x1D, DLE = 0x10;

// The buffer holds "0x", two digits and the NUL; 0x1B becomes "0x1B".
std::string Hex(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

std::string Num(int v) {
    return std::to_string(v);
}

// Commands with a fixed length that the printer accepts without acting on them
// here (print modes, spacing, justification, cutter, ...): second byte -> length.
int EscLength(std::uint8_t c) {
    switch (c) {
        case '2':
        case '<':
        case 'i':
        case 'm':
            return 2;
        case '!':
        case '-':
        case 'E':
        case 'G':
        case 'M':
        case 'a':
        case 'd':
        case 'J':
        case '3':
        case 't':
        case 'R':
        case '{':
        case 'V':
        case ' ':
        case '=':
        case 'r':
        case 'U':
        case 'e':
        case '%':
        case 'T':
        case 'L':
        case 'S':
            return 3;
        case 'c':
        case '$':
        case '\\':
            return 4;
        case 'p':
            return 5;
        default:
            return 0;
    }
}

// Gives the same whole-command length for GS commands that are only skipped; 0 leaves the byte to
// be logged as unknown.
int GsLength(std::uint8_t c) {
    switch (c) {
        case '!':
        case 'B':
        case 'H':
        case 'f':
        case 'h':
        case 'w':
        case 'a':
        case 'b':
        case 'r':
            return 3;
        case 'L':
        case 'W':
        case 'P':
        case '$':
            return 4;
        default:
            return 0;
    }
}

}  // namespace

Session::Session(PrinterState& state, ReplyFn reply, ReceiptFn receiptDone, LogFn log)
    : state_(state),
      reply_(std::move(reply)),
      receiptDone_(std::move(receiptDone)),
      log_(std::move(log)) {}

// Step is only called while at_ is inside the buffer, so At(0) is always valid. A 0 from Step
// stops the loop with the partial command still buffered. The consumed prefix is erased once per
// call and at_ is reset, because positions are relative to pending_.
void Session::Feed(const std::uint8_t* bytes, std::size_t count) {
    pending_.insert(pending_.end(), bytes, bytes + count);
    while (at_ < pending_.size()) {
        const std::size_t taken = Step();
        if (taken == 0) {
            break;  // wait for the rest of the command
        }
        at_ += taken;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(at_));
    at_ = 0;
}

// Unfinished command bytes are dropped rather than interpreted. Then the pending text line and the
// receipt are closed, in that order.
void Session::End() {
    if (!pending_.empty()) {
        Log("incomplete command at the end of the connection (" +
            Num(static_cast<int>(pending_.size())) + " bytes dropped)");
        pending_.clear();
        at_ = 0;
    }
    FlushLine(false);
    FinishReceipt();
}

// Each line is stored in the receipt's log even when no log callback was given.
void Session::Log(const std::string& line) {
    receipt_.log.push_back(line);
    if (log_) {
        log_(line);
    }
}

// With always set, an empty line still adds an item, which is how LF produces a blank line. Only a
// line with text calls BeginContent, so blank lines alone do not start a receipt's content.
void Session::FlushLine(bool always) {
    if (line_.empty() && !always) {
        return;
    }
    if (!line_.empty()) {
        BeginContent();
        Log("TEXT \"" + line_ + "\"");
    }
    // The item takes the size and justification in force when it is flushed. An ESC ! in the
    // middle of a line therefore applies to the whole line.
    ReceiptItem item;
    item.text = line_;
    item.scaleX = textScaleX_;
    item.scaleY = textScaleY_;
    item.align = align_;
    receipt_.items.push_back(std::move(item));
    line_.clear();
}

// A receipt without content is discarded together with its log lines, because receipt_ is reset
// either way.
void Session::FinishReceipt() {
    if (receipt_.HasContent() && receiptDone_) {
        receiptDone_(std::move(receipt_));
    }
    receipt_ = Receipt{};
}

// One status byte is sent: paperEnd when paper out is being reported, otherwise ok.
void Session::AnswerStatus(std::uint8_t ok, std::uint8_t paperEnd) {
    Answer({state_.Options().paperOut ? paperEnd : ok});
}

void Session::Answer(const std::vector<std::uint8_t>& bytes) {
    // noStatus silences every answer, including DLE EOT and GS I, and leaves only a log line.
    if (state_.Options().noStatus) {
        Log("  (not answered)");
        return;
    }
    reply_(bytes);
}

// Returns 0 until all length bytes have arrived. The parameter bytes after the first two are
// logged in decimal, so ESC p 0 25 250 logs "ESC p 0 25 250 (skipped)" and takes 5 bytes.
std::size_t Session::Skip(std::size_t length, const std::string& name) {
    if (!Have(length)) {
        return 0;
    }
    std::string text = name;
    for (std::size_t i = 2; i < length; ++i)
        text += " " + Num(At(i));
    Log(text + " (skipped)");
    return length;
}

std::size_t Session::Step() {
    // While a key-list block waits for the host's answer, every incoming byte goes to the
    // handshake first.
    if (keyBlockAt_ >= 0) {
        return KeyListHandshake();
    }
    // In Star Line Mode, StepStar sees each command first; only kNotStar falls through to the
    // ESC/POS handling below.
    if (state_.Options().starLine)
        if (const std::size_t taken = StepStar(); taken != kNotStar)
            return taken;
    const std::uint8_t b = At(0);
    if (b >= 0x20 && b < 0x7F) {
        line_ += static_cast<char>(b);
        return 1;
    }
    switch (b) {
        case LF:
            // An LF after an ESC * strip with no text ends the strip's line without adding an
            // empty item beneath it.
            if (line_.empty() && lineHasImage_) {
                lineHasImage_ = false;  // the strip was the line
            } else {
                FlushLine(true);
            }
            Log("LF");
            return 1;
        case FF:
            FlushLine(false);
            Log("FF");
            FinishReceipt();
            return 1;
        case CR:
            return 1;
        case HT:
            // Pads to the next multiple of 8: a 3-character line gets 5 spaces, and an 8-character
            // line gets 8 more.
            line_.append(8 - line_.size() % 8, ' ');
            return 1;
        case CAN:
            Log("CAN (ignored in standard mode)");
            return 1;
        case ESC:
            return StepEsc();
        case FS:
            return StepFs();
        case GS:
            return StepGs();
        case DLE:
            return StepDle();
        default:
            Log("byte " + Hex(b) + " (unknown, skipped)");
            return 1;
    }
}

std::size_t Session::StepEsc() {
    if (!Have(2)) {
        return 0;
    }
    const std::uint8_t c = At(1);
    // ESC @ resets the layout, the RAM slot and the strip flag. The receipt in progress and the
    // stored logos are kept.
    if (c == '@') {
        line_.clear();
        ramSlot_ = 0;
        align_ = 0;
        textScaleX_ = textScaleY_ = 1;
        lineHasImage_ = false;
        Log("ESC @");
        return 2;
    }
    switch (c) {
        case '*':
            return BitImage();
        case '!':
            return PrintModes();
        case 'a':
            return Justification();
        default:
            break;
    }
    if (c == 'D') {  // tab positions, ended by NUL
        // The tab list ends at the first NUL, so ESC D 8 16 0 takes 5 bytes. Without a NUL yet it
        // returns 0, and the list is scanned again after the next Feed.
        for (std::size_t i = 2; Have(i + 1); ++i) {
            if (At(i) == 0) {
                Log("ESC D (skipped)");
                return i + 1;
            }
        }
        return 0;
    }
    if (const int length = EscLength(c)) {
        return Skip(static_cast<std::size_t>(length), std::string("ESC ") + static_cast<char>(c));
    }
    // Only the ESC byte is consumed; the byte after it is then read as a command or text of its
    // own.
    Log("ESC " + Hex(c) + " (unknown, ESC skipped)");
    return 1;
}

std::size_t Session::StepFs() {
    if (!Have(2)) {
        return 0;
    }
    switch (At(1)) {
        case 'q':
            return DefineFlash();
        case 'p':
            return PrintFlash();
        case '(':
            return AutoLogoCommand();
        case '.':
        case '&':
            return Skip(2, std::string("FS ") + static_cast<char>(At(1)));
        default:
            Log("FS " + Hex(At(1)) + " (unknown, FS skipped)");
            return 1;
    }
}

std::size_t Session::StepGs() {
    if (!Have(2)) {
        return 0;
    }
    const std::uint8_t c = At(1);
    switch (c) {
        case '#':
            if (!Have(3))
                return 0;
            // kRamSlots is 9, so slots 0..8 are selected and anything higher leaves the current
            // slot.
            if (At(2) < PrinterState::kRamSlots) {
                ramSlot_ = At(2);
                Log("GS # " + Num(At(2)));
            } else {
                Log("GS # " + Num(At(2)) + " (no such RAM slot, ignored)");
            }
            return 3;
        case '*':
            return DefineRam();
        case '/':
            return PrintRam();
        case '(':
        case '8':
            return GraphicsCommand();
        case '\\':
            if (!Have(4))
                return 0;
            Log("GS \\ " + Num(At(2)) + " " + Num(At(3)) + " (ignored in standard mode)");
            return 4;
        case 'r':
            if (!Have(3))
                return 0;
            Log("GS r " + Num(At(2)));
            // Only n 1/49 and 2/50 are answered; any other n is logged and consumed with no reply.
            // With paper out, n 1 answers 0x0C, while n 2 answers 0x00 in both cases.
            if (At(2) == 1 || At(2) == 49) {
                AnswerStatus(0x00, 0x0C);
            } else if (At(2) == 2 || At(2) == 50) {
                AnswerStatus(0x00, 0x00);
            }
            return 3;
        case 'V': {  // cut: GS V m, or GS V m n for m 65 and 66; the receipt ends
            if (!Have(3))
                return 0;
            // m 65 and 66 take one more byte, so GS V 66 3 is 4 bytes and GS V 1 is 3 bytes.
            const std::size_t length = At(2) == 65 || At(2) == 66 ? 4 : 3;
            if (!Have(length))
                return 0;
            FlushLine(false);
            PrintAutoLogo(false);  // the bottom logo, before the cut
            Log("GS V " + Num(At(2)) + " (cut)");
            FinishReceipt();
            // The next receipt gets the top logo only when one is stored and the top logo is
            // enabled.
            state_.SetTopDue(state_.Auto().top.has_value() && state_.AutoEnabled(true));
            return length;
        }
        case 'v':
            return RasterImage();
        case '!':
            return CharacterSize();
        case 'I':
            return PrinterInfo();
        default:
            if (const int length = GsLength(c)) {
                return Skip(static_cast<std::size_t>(length),
                            std::string("GS ") + static_cast<char>(c));
            }
            Log("GS " + Hex(c) + " (unknown, GS skipped)");
            return 1;
    }
}

std::size_t Session::StepDle() {
    if (!Have(2)) {
        return 0;
    }
    if (At(1) == 0x04) {  // DLE EOT n: real-time status; bits 1 and 4 always set
        if (!Have(3))
            return 0;
        Log("DLE EOT " + Num(At(2)));
        const PrinterOptions& o = state_.Options();
        // Bits are added per n: with n 1 and offline the answer is 0x1A, and with n 4 and paper
        // out it is 0x7E. Any other n answers 0x12.
        std::uint8_t status = 0x12;
        if (At(2) == 1 && o.offline)
            status |= 0x08;
        if (At(2) == 2 && o.coverOpen)
            status |= 0x04;
        if (At(2) == 4)
            status |= (o.paperNearEnd || o.paperOut ? 0x0C : 0) | (o.paperOut ? 0x60 : 0);
        Answer({status});
        return 3;
    }
    // DLE 05h and DLE 14h are taken as fixed three-byte commands and skipped.
    if (At(1) == 0x05 || At(1) == 0x14) {
        return Skip(3, "DLE " + Hex(At(1)));
    }
    // Only the DLE byte is consumed, and the rest of the stream is read from the next byte.
    Log("byte " + Hex(DLE) + " (unknown, skipped)");
    return 1;
}

// ESC ! n: bit 4 double height, bit 5 double width (the font, emphasis and
// underline bits are taken, not drawn).
std::size_t Session::PrintModes() {
    if (!Have(3))
        return 0;
    const int n = At(2);
    // For example, n 0x30 gives double width and height, while 0x20 gives double width only.
    textScaleX_ = n & 0x20 ? 2 : 1;
    textScaleY_ = n & 0x10 ? 2 : 1;
    Log("ESC ! " + Num(n));
    return 3;
}

// GS ! n: the width magnified (n >> 4) + 1 times, the height (n & 7) + 1 times.
std::size_t Session::CharacterSize() {
    if (!Have(3))
        return 0;
    const int n = At(2);
    // Bits 3 and 7 are not used. For example, n 0x11 gives 2 by 2, and n 0x70 gives width 8,
    // height 1.
    textScaleX_ = ((n >> 4) & 7) + 1;
    textScaleY_ = (n & 7) + 1;
    Log("GS ! " + Num(n));
    return 3;
}

// ESC a n: 0 or 48 left, 1 or 49 centred, 2 or 50 right; for the lines and
// pictures that follow.
std::size_t Session::Justification() {
    if (!Have(3))
        return 0;
    // For example, 49 becomes 1 (centred). A value such as 3 or 51 falls out of range and leaves
    // the justification unchanged, but it is still logged and consumed.
    const int n = At(2) >= 48 ? At(2) - 48 : At(2);
    if (n >= 0 && n <= 2)
        align_ = n;
    Log("ESC a " + Num(At(2)));
    return 3;
}

// GS I n: 1, 2, 3 (49..51) the model, type and version ID bytes; 65..68 the
// firmware, maker, model name and serial number as 5Fh, the text, 00h.
std::size_t Session::PrinterInfo() {
    if (!Have(3))
        return 0;
    const int n = At(2);
    const PrinterOptions& o = state_.Options();
    Log("GS I " + Num(n));
    const std::string* text = n == 65   ? &o.firmware
                              : n == 66 ? &o.maker
                              : n == 67 ? &o.modelName
                              : n == 68 ? &o.serialNumber
                                        : nullptr;
    // An empty text gets no answer at all. Otherwise a serial "VP12" is answered as 5Fh, 'V', 'P',
    // '1', '2', 00h, which is six bytes.
    if (text != nullptr && text->empty()) {
        Log("  (not known to this printer, not answered)");
    } else if (text != nullptr) {
        std::vector<std::uint8_t> answer(text->size() + 2, 0x00);  // 5Fh, the text, 00h
        answer[0] = 0x5F;
        std::copy(text->begin(), text->end(), answer.begin() + 1);
        Answer(answer);
    } else if (n == 1 || n == 49) {
        Answer({o.modelId});
    } else if (n == 2 || n == 50) {
        Answer({0x02});  // type: multi-byte characters none, autocutter present
    } else if (n == 3 || n == 51) {
        Answer({0x10});
    } else {
        Log("  (no such information, not answered)");
    }
    // The command is always taken as 3 bytes, whether or not it was answered.
    return 3;
}

}  // namespace vprinter
