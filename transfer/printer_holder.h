// Whose the working folder's records of the session's printer are
// (logos/record_holder.h): the printer itself where it told its serial number
// (GS I), else the open link.
#pragma once

#include <string>

#include "transfer/session.h"

namespace stampa {

// From what is known on this connection; asks nothing.
std::string KnownRecordHolder(const Session& session);

// The same, after asking who the printer is where the link reads and it was
// not asked on this connection (each answer waited for at most a second; a
// silent printer is asked once). On the user-interface thread, which keeps
// the session's Identity.
std::string AskRecordHolder(Session& session);

}  // namespace stampa
