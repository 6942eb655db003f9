#include "transfer/printer_holder.h"

#include "link/port.h"
#include "transfer/printer_identity.h"

namespace stampa {

std::string KnownRecordHolder(const Session& session) {
    return RecordHolderOf(session.known.Identity, session.link.PortName);
}

std::string AskRecordHolder(Session& session) {
    // GS I is ESC/POS's question: a printer of another family would print it as text.
    if (!session.known.Identity && CommandsOf(session.logos.Family).escPosQuestions &&
        PortCanRead(session.link.PortHandle))
        session.known.Identity = AskIdentity(session.link.PortHandle);
    return KnownRecordHolder(session);
}

}  // namespace stampa
