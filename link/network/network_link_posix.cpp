// The network link on Linux, through sockets.
#include "link/network/network_link.h"

#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>

#include "link/fd_read.h"
#include "link/link_error.h"
#include "link/port.h"
#include "link/transport.h"

namespace stampa {
namespace {

using Clock = std::chrono::steady_clock;

// Handles of network connections are their descriptors plus this, apart from
// the descriptors of serial ports, USB device handles and spooler handles.
constexpr PortHandleValue kNetworkHandleBase = 0x40000;

// Clamped at 0, so a passed deadline makes poll return at once instead of blocking without end on
// a negative timeout.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for `events` on `fd` until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, MillisecondsLeft(deadline));
        if (n < 0 && errno == EINTR)
            continue;
        // A positive count means some event, an error or hang-up included; callers learn which by
        // using the socket.
        return n > 0;
    }
}

// A connected TCP socket as a Transport. Every operation holds `mutex_`, and the first failure
// closes the socket for good; `closed_` is atomic so that Closed() can be read without the lock.
class NetworkTransport final : public Transport {
  public:
    NetworkTransport(int fd, std::string name, std::chrono::milliseconds stall)
        : fd_(fd), name_(std::move(name)), stall_(stall) {}
    ~NetworkTransport() override { Close(); }

    PortKindValue Kind() const override { return kNetworkLink; }
    bool Closed() const override { return closed_; }

    // Returns 1 when all `length` bytes went out, else 0. The stall deadline restarts after each
    // partial send, so a slow printer that keeps taking bytes never times out.
    int Write(const unsigned char* bytes, int length) override {
        std::lock_guard lock(mutex_);
        if (closed_)
            return 0;
        const auto stall = stall_;
        int sent = 0;
        auto deadline = Clock::now() + stall;
        while (sent < length) {
            // MSG_NOSIGNAL turns a closed peer into EPIPE instead of SIGPIPE; MSG_DONTWAIT leaves
            // the waiting to poll and its deadline.
            const ssize_t n = ::send(fd_, bytes + sent, static_cast<std::size_t>(length - sent),
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<int>(n);
                deadline = Clock::now() + stall;  // progress
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
                WaitFor(fd_, POLLOUT, deadline))
                continue;
            // A different send error keeps its errno; a wait for room that ran out, or a send of 0
            // bytes, is noted as ETIMEDOUT.
            return Fail(n < 0 && errno != EAGAIN && errno != EWOULDBLOCK ? errno : ETIMEDOUT, sent);
        }
        return 1;
    }

    // Waits until the printer has taken every byte sent.
    int Flush() override {
        std::lock_guard lock(mutex_);
        if (closed_)
            return 0;
        const auto stall = stall_;
        int queued = -1;
        auto deadline = Clock::now() + stall;
        for (;;) {
            int now = 0;
            // SIOCOUTQ gives the number of bytes still held in the socket's send queue.
            if (::ioctl(fd_, SIOCOUTQ, &now) != 0)
                return Fail(errno);
            if (const int error = SocketError(); error != 0)
                return Fail(error);
            if (now == 0)
                return 1;
            // Any change in the queued count counts as progress and restarts the deadline; only a
            // count unchanged for `stall_` fails.
            if (now != queued) {
                queued = now;
                deadline = Clock::now() + stall;  // progress
            }
            if (Clock::now() >= deadline)
                return Fail(ETIMEDOUT);
            // The queue is sampled about every 10 ms.
            pollfd p{fd_, 0, 0};  // only errors and hang-ups wake this up
            ::poll(&p, 1, 10);
        }
    }

    bool CanRead() const override { return true; }

    int Read(unsigned char* buffer, int max, int timeoutMs) override {
        std::lock_guard lock(mutex_);
        return closed_ ? -1 : ReadWithin(fd_, buffer, max, timeoutMs);
    }

    // Closing twice reports success; once closed, Write and Flush return 0 and Read returns -1.
    int Close() override {
        std::lock_guard lock(mutex_);
        if (closed_)
            return 1;
        const int result = ::close(fd_);
        closed_ = true;
        return result == 0 ? 1 : 0;
    }

  private:
    int SocketError() const {
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
        return error;
    }

    // The link dies: noted, closed, never written again. The count of bytes
    // written keeps the `partSent` of a failed write and loses what the
    // printer never acknowledged.
    int Fail(int error, int partSent = 0) {
        // Bytes still queued are taken off what this call sent: 1000 bytes sent with 300 queued
        // passes 700 to CorrectWritten. From Flush, partSent is 0, so the argument is minus the
        // queued count; if the ioctl fails, nothing is subtracted.
        int unacknowledged = 0;
        if (::ioctl(fd_, SIOCOUTQ, &unacknowledged) != 0)
            unacknowledged = 0;
        CorrectWritten(static_cast<long long>(partSent) - unacknowledged);
        NoteError(LinkStep::Write, error, name_);
        ::close(fd_);
        closed_ = true;
        return 0;
    }

    std::mutex mutex_;
    int fd_;
    std::string name_;
    std::chrono::milliseconds stall_;  // no byte taken for this long fails a write or flush
    std::atomic<bool> closed_{false};
};

// One address: a non-blocking connect finished within the deadline. The
// descriptor, or -1 with errno set.
int ConnectTo(const addrinfo& a, Clock::time_point deadline) {
    // SOCK_NONBLOCK lets the deadline bound connect; SOCK_CLOEXEC keeps the socket out of child
    // processes.
    const int fd =
        ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::connect(fd, a.ai_addr, a.ai_addrlen) != 0) {
        error = errno;
        // EINPROGRESS is the normal start of a non-blocking connect: writability marks its end,
        // and SO_ERROR then tells whether it succeeded.
        if (error == EINPROGRESS) {
            error = WaitFor(fd, POLLOUT, deadline) ? 0 : ETIMEDOUT;
            if (error == 0) {
                socklen_t size = sizeof error;
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            }
        }
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    return fd;
}

}  // namespace

// Resolves the host and tries each address in turn under one deadline of timings.connect, then
// registers the transport under a handle offset by kNetworkHandleBase.
PortHandleValue NetworkOpen(const std::string& host, int port, const NetworkTimings& timings,
                            LinkError* why) {
    const std::string name = NetworkPortName(host, port);
    const auto deadline = Clock::now() + timings.connect;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    // An empty host or a port outside 1–65535 is reported like an unresolvable name, as ENOENT at
    // the open step.
    if (host.empty() || port < 1 || port > 65535 ||
        ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) {
        NoteLinkError(why, LinkStep::Open, ENOENT, name, "the name does not resolve");
        return kNoHandle;
    }
    int fd = -1;
    int error = ETIMEDOUT;
    // The loop stops at the first connected descriptor; each failure's errno replaces the one
    // before, so the last address tried gives the reason.
    for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
        if (Clock::now() >= deadline)
            break;
        fd = ConnectTo(*a, deadline);
        if (fd < 0)
            error = errno;
    }
    ::freeaddrinfo(found);
    if (fd < 0) {
        NoteLinkError(why, LinkStep::Open, error, name);
        return kNoHandle;
    }
    // Example: descriptor 5 becomes handle 0x40005.
    const PortHandleValue handle = kNetworkHandleBase + fd;
    RegisterConnection(handle, std::make_shared<NetworkTransport>(fd, name, timings.stall));
    return handle;
}

}  // namespace stampa
