#include "transfer/printer_holder.h"

#include "link/port.h"
#include "transfer/printer_identity.h"

namespace stampa {

std::string KnownRecordHolder(const Session& session) {
    return RecordHolderOf(session.known.Identity, session.link.PortName);
}

std::string AskRecordHolder(Session& session) {
    if (!session.known.Identity && PortCanRead(session.link.PortHandle))
        session.known.Identity = AskIdentity(session.link.PortHandle);
    return KnownRecordHolder(session);
}

}  // namespace stampa
