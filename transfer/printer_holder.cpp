#include "transfer/printer_holder.h"

#include "link/port.h"
#include "transfer/printer_identity.h"

namespace stampa {

std::string KnownRecordHolder(const Session& session) {
    return RecordHolderOf(session.Identity, session.PortName);
}

std::string AskRecordHolder(Session& session) {
    if (!session.Identity && PortCanRead(session.PortHandle))
        session.Identity = AskIdentity(session.PortHandle);
    return KnownRecordHolder(session);
}

}  // namespace stampa
