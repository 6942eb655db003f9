/*
 * Builds the one-line description of a failed link: the failed step, a remedy chosen from the
 * errno value and the step when one fits, then the system's reason and any detail. StepText and
 * Remedy return catalogue texts that DescribeLinkError localizes; the reason and detail are
 * appended untranslated.
 */
#include "link/link_error.h"

#include <cerrno>

#include "common/language.h"
#include "common/messages.h"
#include "common/text_format.h"
#include "common/reason_text.h"

namespace stampa {
namespace {

const char* StepText(LinkStep step) {
    switch (step) {
        case LinkStep::Open:
            return msg::kLinkStepOpen;
        case LinkStep::Lock:
            return msg::kLinkStepLock;
        case LinkStep::Configure:
            return msg::kLinkStepConfigure;
        case LinkStep::Test:
            return msg::kLinkStepTest;
        // Any step not named above gets the write step's text.
        default:
            return msg::kLinkStepWrite;
    }
}

// The remedy for the reasons an operator can act on; nullptr for the others.
const char* Remedy(const LinkError& e) {
    switch (e.osError) {
        case EACCES:
        case EPERM:
            // A device name containing "/usb/" gets the USB permission remedy; any other device
            // gets the serial one.
            return e.device.find("/usb/") != std::string::npos ? msg::kLinkRemedyUsbPermission
                                                               : msg::kLinkRemedySerialPermission;
        case EBUSY:
        case EWOULDBLOCK:
            return msg::kLinkRemedyBusy;
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return msg::kLinkRemedyAbsent;
        case ETIMEDOUT:
            // A time-out while opening means no connection was made; at any later step the link
            // stalled.
            return e.step == LinkStep::Open ? msg::kLinkRemedyNoConnection
                                            : msg::kLinkRemedyStalled;
        case ECONNREFUSED:
            return msg::kLinkRemedyRefused;
        case EHOSTUNREACH:
        case ENETUNREACH:
            return msg::kLinkRemedyNoConnection;
        case EIO:
        case EPIPE:
        case ECONNRESET:
            return msg::kLinkRemedyGone;
        default:
            // An unlisted reason, osError 0 included, still gets a remedy when the failed step was
            // the link test, as for a test the printer did not answer.
            return e.step == LinkStep::Test ? msg::kLinkRemedyNoAnswer : nullptr;
    }
}

}  // namespace

// Stampa's own words first, in the chosen language; the system's (or the
// spooler's) words after them, as they were given.
std::string DescribeLinkError(const LinkError& e) {
    std::string line = FormatText(msg::kLinkFailedAt, e.device.c_str(), Localize(StepText(e.step)));
    if (const char* remedy = Remedy(e)) {
        line += " — ";
        line += Localize(remedy);
    }
    // osError 0 means the system gave no reason; then only the detail, if any, is shown.
    std::string system = e.osError != 0 ? ReasonText(e.osError) : std::string();
    if (!e.detail.empty())
        system += (system.empty() ? "" : ": ") + e.detail;
    if (!system.empty())
        line += FormatText(msg::kLinkSystemReason, system.c_str());
    return line;
}

}  // namespace stampa
