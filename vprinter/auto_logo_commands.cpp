// FS ( E, the automatic top and bottom logos: an NV graphic the printer prints
// by itself at the start and the end of every receipt. Functions 60, 62, 63
// and 64 are kept in NV memory (each an NV write); 65 in RAM; 61 answers the
// setting in the block form 37h 3Dh c ... 00h. Like the printers the makers
// describe, it takes them only at the beginning of a line.
#include <string>

#include "vprinter/printer.h"

namespace vprinter {
namespace {

const char* const kAlignNames[] = {"left", "centre", "right"};

bool KeyByte(std::uint8_t b) {
    return b >= 0x20 && b <= 0x7E;
}

std::string Place(bool top) {
    return top ? "TOP" : "BOTTOM";
}

bool KnownEvent(std::uint8_t event) {
    return event == 0x30 || (event >= 0x40 && event <= 0x43);
}

}  // namespace

// FS ( E pL pH fn m ...; other FS ( commands are skipped by their length.
std::size_t Session::AutoLogoCommand() {
    if (!Have(5))
        return 0;
    const std::size_t parameters = At(3) | (At(4) << 8);
    if (!Have(5 + parameters))
        return 0;
    const std::string name = std::string("FS ( ") + static_cast<char>(At(2));
    if (At(2) != 'E' || parameters < 2 || At(6) != 2 || state_.Options().noAutoLogo) {
        Log(name + " (" + std::to_string(parameters) + " parameter bytes, skipped)");
        return 5 + parameters;
    }
    if (!line_.empty() || lineHasImage_) {
        Log("AUTO function " + std::to_string(At(5)) +
            " (not at the beginning of a line: ignored)");
        return 5 + parameters;
    }
    AutoLogoFunction(At(5), 5, parameters);
    return 5 + parameters;
}

// One function; its parameters (fn m ...) start at `at`.
void Session::AutoLogoFunction(int fn, std::size_t at, std::size_t parameters) {
    const std::string text = "AUTO function " + std::to_string(fn);
    const auto fits = [&](std::size_t expected) {
        if (parameters == expected)
            return true;
        Log(text + " with " + std::to_string(parameters) + " parameter bytes (malformed, ignored)");
        return false;
    };
    const auto written = [this] { return " (NV write " + std::to_string(state_.NvWrites()) + ")"; };
    switch (fn) {
        case 60: {  // cancel: c "CLR"
            if (!fits(6) || At(at + 2) < 0x30 || At(at + 2) > 0x31 || At(at + 3) != 'C' ||
                At(at + 4) != 'L' || At(at + 5) != 'R') {
                Log(text + " (not valid, ignored)");
                return;
            }
            const bool top = At(at + 2) == 0x30;
            state_.SetAutoLogo(top, std::nullopt);
            if (top)
                state_.SetTopDue(false);
            Log("AUTO " + Place(top) + " CANCEL" + written());
            return;
        }
        case 61:  // the setting of c
            if (fits(3))
                AnswerAutoLogo(At(at + 2));
            return;
        case 62:    // top: kc1 kc2 a n
        case 63: {  // bottom: kc1 kc2 a
            const bool top = fn == 62;
            if (!fits(top ? 6 : 5))
                return;
            const std::uint8_t kc1 = At(at + 2), kc2 = At(at + 3), a = At(at + 4);
            if (!KeyByte(kc1) || !KeyByte(kc2) || a < 0x30 || a > 0x32) {
                Log(text + " (key or alignment out of range, ignored)");
                return;
            }
            AutoLogo logo{std::string{static_cast<char>(kc1), static_cast<char>(kc2)}, a - 0x30,
                          top ? At(at + 5) : 0};
            const bool held = state_.Nv().count(logo.key) != 0;
            state_.SetAutoLogo(top, logo);
            Log("AUTO " + Place(top) + " " + logo.key + " " + kAlignNames[logo.align] +
                (top ? " n " + std::to_string(logo.lines) : std::string()) + written() +
                (held ? "" : " (no NV graphic " + logo.key + " yet: prints nothing)"));
            return;
        }
        case 64: {  // extended: pairs of event and 30h/31h
            std::vector<std::pair<std::uint8_t, bool>> pairs;
            for (std::size_t i = 2; i + 1 < parameters; i += 2) {
                if (!KnownEvent(At(at + i)) || (At(at + i + 1) != 0x30 && At(at + i + 1) != 0x31)) {
                    Log(text + " (event or setting out of range, ignored)");
                    return;
                }
                pairs.emplace_back(At(at + i), At(at + i + 1) == 0x31);
            }
            if (parameters % 2 != 0 || pairs.empty()) {
                Log(text + " (malformed, ignored)");
                return;
            }
            state_.SetTriggers(pairs);
            std::string events;
            for (const auto& [event, on] : pairs)
                events += " " + std::to_string(event) + (on ? " on" : " off");
            Log("AUTO EVENTS" + events + written());
            return;
        }
        case 65: {  // enable or disable, in RAM: a n
            if (!fits(4) || At(at + 2) < 0x30 || At(at + 2) > 0x31 || At(at + 3) < 0x30 ||
                At(at + 3) > 0x31) {
                Log(text + " (not valid, ignored)");
                return;
            }
            const bool top = At(at + 2) == 0x30, on = At(at + 3) == 0x30;
            state_.EnableAuto(top, on);
            Log("AUTO " + Place(top) + (on ? " ENABLED" : " DISABLED"));
            return;
        }
        default:
            Log(text + " (skipped)");
            return;
    }
}

// 37h 3Dh c, then 02h kc1 kc2 a [n] for a logo set (nothing for none), or
// 02h and the event pairs for c 32h; then 00h.
void Session::AnswerAutoLogo(int c) {
    std::vector<std::uint8_t> answer{0x37, 0x3D, static_cast<std::uint8_t>(c)};
    const AutoLogos& settings = state_.Auto();
    if (c == 0x30 || c == 0x31) {
        const auto& logo = c == 0x30 ? settings.top : settings.bottom;
        Log("AUTO ASK " + Place(c == 0x30) + (logo ? " " + logo->key : " none"));
        if (logo) {
            answer.insert(answer.end(), {2, static_cast<std::uint8_t>(logo->key[0]),
                                         static_cast<std::uint8_t>(logo->key[1]),
                                         static_cast<std::uint8_t>(0x30 + logo->align)});
            if (c == 0x30)
                answer.push_back(static_cast<std::uint8_t>(logo->lines));
        }
    } else if (c == 0x32) {
        Log("AUTO ASK EVENTS");
        answer.push_back(2);
        for (const auto& [event, on] : settings.triggers) {
            answer.push_back(event);
            answer.push_back(on ? 0x31 : 0x30);
        }
    } else {
        Log("AUTO ASK " + std::to_string(c) + " (no such setting, not answered)");
        return;
    }
    answer.push_back(0x00);
    Answer(answer);
}

// The automatic logo at its place, aligned as set; a key not held prints nothing.
void Session::PrintAutoLogo(bool top) {
    const auto& logo = top ? state_.Auto().top : state_.Auto().bottom;
    if (!logo || !state_.AutoEnabled(top))
        return;
    const auto found = state_.Nv().find(logo->key);
    if (found == state_.Nv().end()) {
        Log("AUTO " + Place(top) + " " + logo->key + " (no NV graphic " + logo->key +
            ", nothing printed)");
        return;
    }
    Log("AUTO " + Place(top) + " " + logo->key + " " + kAlignNames[logo->align]);
    const int align = align_;
    align_ = logo->align;
    PrintScaled(found->second.ToLogo(), 1, 1);
    align_ = align;
}

void Session::BeginContent() {
    if (!state_.TopDue() || receipt_.HasContent())
        return;
    state_.SetTopDue(false);
    PrintAutoLogo(true);
}

}  // namespace vprinter
