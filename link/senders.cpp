/*
 * Wraps each command builder of protocol/commands.h in a PortWrite on the given handle. Builders
 * that may return no command go through SendAsFlag, which writes nothing for kNoHandle or a
 * missing command and turns PortWrite's result into 1 or 0. Builders that always return bytes go
 * through the local Send, and their PortWrite result comes back unchanged. SendPrintRamLogo is the
 * one sender that makes three writes.
 */
#include "link/senders.h"

#include "link/port.h"

namespace stampa {
namespace {

// The size is cast to int for PortWrite, and PortWrite's result is returned as it is, so callers
// get its non-zero value rather than exactly 1.
int Send(PortHandleValue handle, const Bytes& bytes) {
    return PortWrite(handle, bytes.data(), static_cast<int>(bytes.size()));
}

int SendAsFlag(PortHandleValue handle, const std::optional<Bytes>& bytes) {
    // The handle is tested before the command, and both failures return 0 without a write.
    if (handle == kNoHandle || !bytes) {
        return 0;
    }
    return Send(handle, *bytes) != 0 ? 1 : 0;
}

}  // namespace

int SendInitialize(PortHandleValue handle) {
    return SendAsFlag(handle, InitializeCommand());
}

int SendLineFeed(PortHandleValue handle) {
    // These senders do not test for kNoHandle, so that handle is passed on to PortWrite.
    return Send(handle, LineFeedCommand());
}

int SendStatusRequest(PortHandleValue handle) {
    return Send(handle, StatusRequestCommand());
}

int SendJustification(PortHandleValue handle, LogoAlign align) {
    return Send(handle, JustificationCommand(align));
}

int SendFormFeed(PortHandleValue handle) {
    return Send(handle, FormFeedCommand());
}

int SendCancel(PortHandleValue handle) {
    return SendAsFlag(handle, CancelCommand());
}

int SendPrintFlashLogo(PortHandleValue handle, int mode, int number) {
    return SendAsFlag(handle, PrintFlashLogoCommand(mode, number));
}

int SendPrintRamLogo(PortHandleValue handle, int mode, int number) {
    // Both builders run before anything is written, so a number or mode either one refuses gives 0
    // with nothing sent.
    const auto select = SelectRamLogoCommand(number);
    const auto print = PrintRamLogoCommand(mode);
    if (handle == kNoHandle || !select || !print) {
        return 0;
    }
    // Each write is kept in its own variable instead of being chained with &&, so a failed select
    // does not stop the print and the feed from being attempted.
    const bool selected = Send(handle, *select) != 0;
    const bool printed = Send(handle, *print) != 0;
    const bool fed = Send(handle, LineFeedCommand()) != 0;
    return selected && printed && fed ? 1 : 0;
}

int SendVerticalOffset(PortHandleValue handle, int value) {
    return SendAsFlag(handle, VerticalOffsetCommand(value));
}

int SendPrintNvGraphic(PortHandleValue handle, int mode, const std::string& key) {
    return SendAsFlag(handle, PrintNvGraphicCommand(mode, key));
}

int SendDeleteAllNvGraphics(PortHandleValue handle) {
    return SendAsFlag(handle, DeleteAllNvGraphicsCommand());
}

int SendDeleteNvGraphic(PortHandleValue handle, const std::string& key) {
    return SendAsFlag(handle, DeleteNvGraphicCommand(key));
}

}  // namespace stampa
