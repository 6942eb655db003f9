// The typed sender: how a job's bytes reach the printer. One call writes a
// command or a block of data through the link of `handle` (PortWrite, whose
// 1/0 stays the boundary of the command senders in link/senders.h) and says
// how many bytes the link took and, when not all of them, why — the link's
// own failure with the system's reason, as the link kept it.
#pragma once

#include <string_view>

#include "link/link_error.h"
#include "link/link_state.h"
#include "protocol/commands.h"

namespace stampa {

struct SendResult {
    bool ok = false;      // every byte was taken (nothing to send is no success)
    long long taken = 0;  // the bytes of this send the link took
    LinkError error;      // why not, where the link said (LinkStep::None otherwise)
    explicit operator bool() const { return ok; }
};

SendResult Send(PortHandleValue handle, const Bytes& bytes);
SendResult Send(PortHandleValue handle, std::string_view text);  // ASCII text for the printer
SendResult Send(PortHandleValue handle, unsigned char byte);

}  // namespace stampa
