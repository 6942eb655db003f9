// The answer to the automatic logo question (FS ( E function 61) comes from a
// device anyone could be: fed byte by byte, as the link reads it, the decoder
// must stop at Complete or Malformed without reading past what it was given,
// and what it takes must hold only valid keys, alignments and events.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "protocol/answers.h"

namespace {

void CheckSetting(const stampa::AutoLogoSetting& s) {
    const bool keyOk = s.key.size() == 2 && s.key[0] >= 0x20 && s.key[0] <= 0x7E &&
                       s.key[1] >= 0x20 && s.key[1] <= 0x7E;
    const int align = static_cast<int>(s.align);
    if ((s.set && !keyOk) || (!s.set && !s.key.empty()) || align < 0 || align > 2 || s.lines < 0 ||
        s.lines > 255)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const stampa::AutoLogoPlace place :
         {stampa::AutoLogoPlace::Top, stampa::AutoLogoPlace::Bottom}) {
        std::vector<unsigned char> received;
        for (std::size_t i = 0; i < size; ++i) {
            received.push_back(data[i]);
            stampa::AutoLogoSetting setting;
            stampa::AutoLogoAnswerForm form = stampa::AutoLogoAnswerForm::Bare;
            const auto state = stampa::ParseAutoLogoAnswer(received, place, setting, form);
            if (state == stampa::AnswerState::Complete)
                CheckSetting(setting);
            if (state != stampa::AnswerState::Incomplete)
                break;
        }
    }
    std::vector<unsigned char> received;
    for (std::size_t i = 0; i < size; ++i) {
        received.push_back(data[i]);
        std::vector<stampa::AutoLogoTrigger> triggers;
        const auto state = stampa::ParseAutoLogoTriggers(received, triggers);
        for (const auto& t : triggers) {
            if (t.event != 0x30 && (t.event < 0x40 || t.event > 0x43))
                std::abort();
        }
        if (state != stampa::AnswerState::Incomplete)
            break;
    }
    return 0;
}
