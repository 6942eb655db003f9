/*
 * Wraps PortWrite so each send reports success, the bytes the link took and, on failure, the
 * connection's last error.
 */
#include "link/send.h"

#include "link/port.h"

namespace stampa {
namespace {

SendResult SendRaw(PortHandleValue handle, const unsigned char* bytes, std::size_t size) {
    SendResult result;
    if (size == 0)
        return result;  // nothing to send: not done, and no failure of the link
    const long long before = PortBytesWritten(handle);
    result.ok = PortWrite(handle, bytes, static_cast<int>(size)) != 0;
    // The count comes from the written-bytes counter, so a watched 10000-byte write failing on its
    // third part reports 8192 taken with ok false.
    result.taken = PortBytesWritten(handle) - before;
    if (!result.ok)
        result.error = PortLastError(handle);
    return result;
}

}  // namespace

SendResult Send(PortHandleValue handle, const Bytes& bytes) {
    return SendRaw(handle, bytes.data(), bytes.size());
}

SendResult Send(PortHandleValue handle, std::string_view text) {
    return SendRaw(handle, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

SendResult Send(PortHandleValue handle, unsigned char byte) {
    return SendRaw(handle, &byte, 1);
}

}  // namespace stampa
