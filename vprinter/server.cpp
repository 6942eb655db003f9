/*
 * Runs the virtual printer: it opens every configured transport (pseudo-terminals, FIFOs,
 * simulated parallel ports, TCP listeners), then serves them from one poll loop until a stop
 * signal arrives. Each open link gets a Connection that wraps a Session over the single shared
 * PrinterState. The Connection counts received bytes and applies the fault switches (stall, drop,
 * drop after a logged line, garbage answers) before the session sees the bytes. Finished receipts
 * come back through ReceiptDone and are numbered on from the highest receipt-N.png already in the
 * output folder. Start must succeed before Loop runs, and Stop ends each open connection so that
 * the journal gets its end line.
 */
#include "vprinter/server.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <regex>
#include <thread>

#include "vprinter/endpoints.h"
#include "vprinter/render.h"

namespace vprinter {
namespace {

// One connection's byte stream through its own session, with the fault switches.
class Connection {
  public:
    // `journal` (may be null) gets every line the session logs, and a line
    // at the connection's end: what the printer received, printed or not.
    Connection(std::string name, PrinterState& state, const ServerOptions& options,
               std::function<void(Receipt&&)> receiptDone,
               std::function<void(const std::vector<std::uint8_t>&)> reply, std::FILE* journal)
        : name_(std::move(name)),
          options_(options),
          journal_(journal),
          session_(state, Answering(options, std::move(reply)), std::move(receiptDone),
                   [this](const std::string& line) {
                       std::fprintf(stderr, "[%s] %s\n", name_.c_str(), line.c_str());
                       Journal(line);
                       // Only a flag is set here. Take checks it after Feed returns, so the rest
                       // of that read's bytes still reach the session before the drop.
                       if (!options_.dropAfterLog.empty() &&
                           line.find(options_.dropAfterLog) != std::string::npos)
                           dropNow_ = true;
                   }) {}

    // How many bytes the connection may still read (the stall limit).
    std::size_t ReadAllowance(std::size_t buffer) const {
        // A negative stallAfter means no limit.
        if (options_.stallAfter < 0)
            return buffer;
        // For example, stallAfter 100 with 90 received and a 4096-byte buffer allows 10 more
        // bytes.
        const long long left = options_.stallAfter - received_;
        return left <= 0 ? 0
                         : static_cast<std::size_t>(
                               std::min<long long>(left, static_cast<long long>(buffer)));
    }
    bool Stalled() const { return options_.stallAfter >= 0 && received_ >= options_.stallAfter; }

    // Feeds the bytes; true when the connection must be dropped now.
    bool Take(const std::uint8_t* bytes, std::size_t n, std::FILE* capture) {
        // For example, dropAfter 50 with 40 received and 30 new bytes: only 10 are fed before the
        // drop. When received_ has already reached the limit, the max with 0 feeds nothing.
        if (options_.dropAfter >= 0 &&
            received_ + static_cast<long long>(n) >= options_.dropAfter) {
            n = static_cast<std::size_t>(std::max<long long>(0, options_.dropAfter - received_));
            Feed(bytes, n, capture);
            std::fprintf(stderr, "[%s] dropping the connection after %lld bytes\n", name_.c_str(),
                         received_);
            return true;
        }
        Feed(bytes, n, capture);
        if (dropNow_) {
            std::fprintf(stderr, "[%s] dropping the connection after \"%s\"\n", name_.c_str(),
                         options_.dropAfterLog.c_str());
            return true;
        }
        // The callers stop reading a stalled connection, so this message appears only once.
        if (Stalled()) {
            std::fprintf(stderr, "[%s] stalled after %lld bytes\n", name_.c_str(), received_);
        }
        return false;
    }
    void End() {
        // The session ends first so that its last log lines come before the end marker in the
        // journal.
        session_.End();
        Journal(kConnectionEnded);
    }
    // A line of the connection's own, beside the session's.
    void Note(const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", name_.c_str(), line.c_str());
        Journal(line);
    }

  private:
    // The session's answers as the link carries them: FFh for every byte
    // where the printer answers garbage.
    static std::function<void(const std::vector<std::uint8_t>&)> Answering(
        const ServerOptions& options, std::function<void(const std::vector<std::uint8_t>&)> reply) {
        // Garbage keeps the answer's length: each byte becomes FFh, so a 4-byte status answer is
        // sent as four FFh bytes.
        if (!options.garbageAnswers)
            return reply;
        return [reply = std::move(reply)](const std::vector<std::uint8_t>& bytes) {
            reply(std::vector<std::uint8_t>(bytes.size(), 0xFF));
        };
    }

    void Journal(const std::string& line) {
        if (journal_ == nullptr)
            return;
        std::fprintf(journal_, "[%s] %s\n", name_.c_str(), line.c_str());
        // Flushed after each line so the journal can be read while the server runs.
        std::fflush(journal_);
    }

    void Feed(const std::uint8_t* bytes, std::size_t n, std::FILE* capture) {
        // The capture file gets the bytes before the session does, so it holds them even if the
        // session's handling leads to a drop.
        if (capture != nullptr && n > 0) {
            std::fwrite(bytes, 1, n, capture);
            std::fflush(capture);
        }
        received_ += static_cast<long long>(n);
        session_.Feed(bytes, n);
    }

    std::string name_;
    const ServerOptions& options_;
    std::FILE* journal_;
    Session session_;
    long long received_ = 0;
    bool dropNow_ = false;
};

// Sockets are written with send and MSG_NOSIGNAL. A pseudo-terminal or FIFO makes send fail with
// ENOTSOCK and falls back to write. EINTR is retried, and any other failure or a zero-byte write
// returns with the rest unsent.
void WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        const ssize_t m = (n < 0 && errno == ENOTSOCK)
                              ? ::write(fd, bytes.data() + done, bytes.size() - done)
                              : n;
        if (m < 0 && errno == EINTR)
            continue;
        if (m <= 0)
            return;
        done += static_cast<std::size_t>(m);
    }
}

// Only names matching receipt-<digits>.png count. A missing folder sets `error`, the iteration is
// empty and numbering starts at 1. For example, receipt-0007.png and receipt-12.png give 13.
int FirstFreeReceiptNumber(const std::string& folder) {
    int highest = 0;
    const std::regex name(R"(receipt-(\d+)\.png)");
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, m, name))
            highest = std::max(highest, std::stoi(m[1]));
    }
    return highest + 1;
}

class Server {
  public:
    explicit Server(const ServerOptions& options)
        : options_(options), state_(options.printer, options.statePath) {}

    int Run();

  private:
    // `connection` is null while no program holds the port, and is created before the first read.
    struct Pty {
        std::unique_ptr<PtyEndpoint> end;
        std::unique_ptr<Connection> connection;  // while a program has the port open
        bool dropped = false;
    };
    // After a drop, the read end stays closed until reopenAt, while closedForDrop keeps the FIFO
    // out of polling.
    struct Fifo {
        std::unique_ptr<FifoEndpoint> end;
        std::unique_ptr<Connection> connection;
        Clock::time_point reopenAt{};
        bool closedForDrop = false;
    };
    struct Lpt {
        std::unique_ptr<LptSimEndpoint> end;
        std::unique_ptr<Connection> connection;
    };
    // fd is set to -1 once the client is closed. Loop then removes the entry after all handlers of
    // that round have run.
    struct TcpClient {
        int fd;
        std::unique_ptr<Connection> connection;
    };

    bool Start();
    void Stop();
    void Loop(int signalFd);
    std::unique_ptr<Connection> NewConnection(const std::string& name, int replyFd);
    std::unique_ptr<Connection> NewConnection(
        const std::string& name, std::function<void(const std::vector<std::uint8_t>&)> reply);
    void ReceiptDone(Receipt&& receipt);

    void ServePty(Pty& pty);
    bool LineTakes(Pty& pty, const std::uint8_t* bytes, std::size_t n);
    void ServeLpt(Lpt& lpt);
    void ServeFifo(Fifo& fifo, short revents);
    void ServeTcpClient(TcpClient& client, short revents);
    void AcceptTcp(int listenFd);

    const ServerOptions& options_;
    PrinterState state_;
    // Loop's handlers hold references into these vectors. They are filled only in Start, so the
    // references stay valid while the loop runs.
    std::vector<Pty> ptys_;
    std::vector<Fifo> fifos_;
    std::vector<Lpt> lpts_;
    std::vector<std::unique_ptr<TcpEndpoint>> listeners_;
    // A list, because AcceptTcp appends clients while handlers holding references to other clients
    // of the same round are still to run; a list does not move its elements.
    std::list<TcpClient> clients_;
    std::FILE* capture_ = nullptr;
    std::FILE* journal_ = nullptr;  // <out>/commands.log
    int nextReceipt_ = 1;
};

// A replyFd of -1 (the parallel port) discards every answer.
std::unique_ptr<Connection> Server::NewConnection(const std::string& name, int replyFd) {
    return NewConnection(name, [replyFd](const std::vector<std::uint8_t>& bytes) {
        if (replyFd >= 0)
            WriteAll(replyFd, bytes);
    });
}

std::unique_ptr<Connection> Server::NewConnection(
    const std::string& name, std::function<void(const std::vector<std::uint8_t>&)> reply) {
    return std::make_unique<Connection>(
        name, state_, options_, [this](Receipt&& r) { ReceiptDone(std::move(r)); },
        std::move(reply), journal_);
}

void Server::ReceiptDone(Receipt&& receipt) {
    // The number is used up even when writing fails, so a failed receipt leaves a gap in the
    // numbering.
    const int number = nextReceipt_++;
    if (WriteReceiptFiles(options_.outDir, number, receipt, options_.printer.paperWidth)) {
        std::fprintf(stderr, "receipt %04d written to %s\n", number, options_.outDir.c_str());
    } else {
        std::fprintf(stderr, "stampa-vprinter: cannot write receipt %04d to %s\n", number,
                     options_.outDir.c_str());
    }
}

// The folder is created before numbering and before the journal opens in it. A bad state file
// stops the start before any transport opens. If an endpoint fails, false is returned, and Run
// still calls Stop to close the endpoints already opened. A capture or journal file that cannot be
// opened stays null, and nothing is written to it.
bool Server::Start() {
    std::filesystem::create_directories(options_.outDir);
    nextReceipt_ = FirstFreeReceiptNumber(options_.outDir);
    if (!state_.LoadFlash()) {
        std::fprintf(stderr, "stampa-vprinter: %s is not a FLASH state file\n",
                     options_.statePath.c_str());
        return false;
    }
    if (!options_.capturePath.empty()) {
        capture_ = std::fopen(options_.capturePath.c_str(), "ab");
    }
    journal_ = std::fopen((std::filesystem::path(options_.outDir) / kJournalFile).c_str(), "a");
    for (const std::string& path : options_.serialLinks) {
        Pty pty{std::make_unique<PtyEndpoint>(path), nullptr};
        if (!pty.end->Open())
            return false;
        std::printf("serial: %s -> %s\n", path.c_str(), pty.end->SlavePath().c_str());
        ptys_.push_back(std::move(pty));
    }
    for (const std::string& path : options_.usbDevices) {
        Fifo fifo{std::make_unique<FifoEndpoint>(path), nullptr};
        if (!fifo.end->Create(options_.dropAfter >= 0 || options_.stallAfter >= 0))
            return false;
        std::printf("usb: %s\n", path.c_str());
        fifos_.push_back(std::move(fifo));
    }
    for (const std::string& path : options_.lptSims) {
        Lpt lpt{std::make_unique<LptSimEndpoint>(path), nullptr};
        if (!lpt.end->Create(options_.printer.paperOut))
            return false;
        // The parallel port's one connection is made here and lives for the whole run, so ServeLpt
        // and Stop use it without a null check.
        lpt.connection = NewConnection("lpt " + path, -1);
        std::printf("lpt-sim: %s\n", path.c_str());
        lpts_.push_back(std::move(lpt));
    }
    for (const std::string& address : options_.tcpListen) {
        auto listener = std::make_unique<TcpEndpoint>();
        if (!listener->Listen(address, options_.dropAfter >= 0 || options_.stallAfter >= 0))
            return false;
        std::printf("tcp: %s\n", listener->Address().c_str());
        listeners_.push_back(std::move(listener));
    }
    // "ready" is printed only after every endpoint is open, and is flushed so that a process
    // reading stdout sees it at once.
    std::printf("flash: %zu logos, NV: %zu graphics%s%s\nreceipts: %s\nready\n",
                state_.Flash().size(), state_.Nv().size(),
                options_.statePath.empty() ? "" : " from ", options_.statePath.c_str(),
                options_.outDir.c_str());
    std::fflush(stdout);
    return true;
}

void Server::Stop() {
    for (Pty& pty : ptys_) {
        if (pty.connection)
            pty.connection->End();
        pty.end->Close();
    }
    for (Fifo& fifo : fifos_) {
        if (fifo.connection)
            fifo.connection->End();
        fifo.end->Remove();
    }
    for (Lpt& lpt : lpts_) {
        lpt.connection->End();
        lpt.end->Remove();
    }
    for (TcpClient& client : clients_) {
        client.connection->End();
        ::close(client.fd);
    }
    clients_.clear();
    if (capture_ != nullptr)
        std::fclose(capture_);
    if (journal_ != nullptr)
        std::fclose(journal_);
}

// Bytes sent at another rate or handshake than the printer's are not taken:
// a wrong rate is answered with garbage (what a UART reads of it), a wrong
// handshake with nothing. False when they were not taken.
bool Server::LineTakes(Pty& pty, const std::uint8_t* bytes, std::size_t n) {
    // The settings are read again for every chunk, so a program that changes its rate or handshake
    // mid-stream is judged read by read.
    std::string what;
    const LineFit fit = FitOfLine(pty.end->Fd(), options_.serialLine, what);
    if (fit == LineFit::Same)
        return true;
    pty.connection->Note("line " + what + " is not the printer's: " + std::to_string(n) +
                         " bytes garbled");
    if (fit == LineFit::OtherRate) {
        std::vector<std::uint8_t> garbage(n);
        for (std::size_t i = 0; i < n; ++i)
            garbage[i] = (bytes[i] & 1) ? 0xFF : 0x00;  // never a status byte
        WriteAll(pty.end->Fd(), garbage);
    }
    // Bytes that are not taken are neither captured nor counted toward the stall or drop limits.
    return false;
}

void Server::ServePty(Pty& pty) {
    std::uint8_t buffer[4096];
    for (;;) {
        // The session exists before its first read, so its limits hold from byte one.
        if (!pty.connection)
            pty.connection = NewConnection("serial " + pty.end->LinkPath(), pty.end->Fd());
        // The stall check comes before the read because a zero allowance would make read return 0.
        // The code below would take that 0 as the program closing the port.
        if (pty.connection->Stalled())
            return;
        const ssize_t n =
            ::read(pty.end->Fd(), buffer, pty.connection->ReadAllowance(sizeof buffer));
        if (n > 0 && !LineTakes(pty, buffer, static_cast<std::size_t>(n)))
            continue;
        if (n > 0) {
            // On a drop the connection ends, and the pseudo-terminal is closed and opened afresh
            // under the same link path, so the program's open port stops working.
            if (pty.connection->Take(buffer, static_cast<std::size_t>(n), capture_)) {
                pty.connection->End();
                pty.connection.reset();
                pty.end->Close();  // the program's port goes dead; a new one takes the link
                pty.end->Open();
                std::printf("serial: %s -> %s\n", pty.end->LinkPath().c_str(),
                            pty.end->SlavePath().c_str());
                std::fflush(stdout);
                return;
            }
            continue;
        }
        // EAGAIN means everything available was read. The next poll brings this pseudo-terminal
        // back.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        // EIO: the program closed the port.
        if (pty.connection) {
            pty.connection->End();
            pty.connection.reset();
        }
        return;
    }
}

// The simulated parallel port has no connections: one session takes every
// byte strobed out; --stall-after holds BUSY from then on.
void Server::ServeLpt(Lpt& lpt) {
    // Drains until Drain returns 0. The drop result of Take is ignored because this port has no
    // connection to close.
    std::uint8_t buffer[65536];
    for (;;) {
        const std::size_t allowance = lpt.connection->ReadAllowance(sizeof buffer);
        const std::size_t n = lpt.end->Drain(buffer, allowance, allowance == 0);
        if (n == 0)
            return;
        lpt.connection->Take(buffer, n, capture_);
    }
}

// Only one read is made per POLLIN event. The poll loop brings the FIFO back while data remains.
void Server::ServeFifo(Fifo& fifo, short revents) {
    std::uint8_t buffer[65536];
    if (revents & POLLIN) {
        if (!fifo.connection)
            fifo.connection =
                NewConnection("usb " + fifo.end->Path(),
                              [end = fifo.end.get()](const auto& bytes) { end->Answer(bytes); });
        if (fifo.connection->Stalled())
            return;
        const ssize_t n =
            ::read(fifo.end->Fd(), buffer, fifo.connection->ReadAllowance(sizeof buffer));
        if (n > 0) {
            if (fifo.connection->Take(buffer, static_cast<std::size_t>(n), capture_)) {
                fifo.connection->End();
                fifo.connection.reset();
                fifo.end->CloseReadEnd();  // the writer's next write fails: the device is gone
                fifo.closedForDrop = true;
                // The device comes back after a while, as a replugged printer does; long
                // enough that the program's next write surely finds it gone.
                fifo.reopenAt = Clock::now() + std::chrono::seconds(2);
            }
            // Returning after any data leaves a pending hang-up for a later round. End therefore
            // runs only once a round has no data left to read.
            return;
        }
    }
    if (revents & POLLHUP) {  // the program closed the device
        fifo.end->Reopen();   // first, so the device is there again at once
        if (fifo.connection) {
            fifo.connection->End();
            fifo.connection.reset();
        }
    }
}

// A read of 0 bytes means the peer closed. On a drop or close, fd becomes -1 and Loop removes the
// client and its Connection.
void Server::ServeTcpClient(TcpClient& client, short revents) {
    std::uint8_t buffer[65536];
    if (client.connection->Stalled())
        return;
    const ssize_t n = ::read(client.fd, buffer, client.connection->ReadAllowance(sizeof buffer));
    if (n > 0) {
        if (client.connection->Take(buffer, static_cast<std::size_t>(n), capture_)) {
            client.connection->End();
            ::close(client.fd);
            client.fd = -1;
        }
        return;
    }
    if ((n == 0) || (n < 0 && errno != EAGAIN && errno != EINTR) ||
        (revents & (POLLHUP | POLLERR))) {
        client.connection->End();
        ::close(client.fd);
        client.fd = -1;
    }
}

void Server::AcceptTcp(int listenFd) {
    // The client's name uses its fd number, and closed fds are reused, so two clients in turn can
    // share a name.
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
        clients_.push_back({fd, NewConnection("tcp client " + std::to_string(fd), fd)});
    }
}

// The poll set is rebuilt on each round. Index 0 is the signalfd, and `handlers` runs parallel to
// `fds` with nothing at index 0.
void Server::Loop(int signalFd) {
    for (;;) {
        std::vector<pollfd> fds{{signalFd, POLLIN, 0}};
        std::vector<std::function<void(short)>> handlers{nullptr};
        bool ticking = false;  // something needs a look without an event
        for (Pty& pty : ptys_) {
            // A master whose port nobody holds reports a hang-up at once: look at
            // it with a zero time-out instead of waiting on it.
            pollfd probe{pty.end->Fd(), POLLIN, 0};
            ::poll(&probe, 1, 0);
            const bool idle = (probe.revents & POLLHUP) && !(probe.revents & POLLIN);
            if (idle) {
                if (pty.connection) {
                    pty.connection->End();
                    pty.connection.reset();
                }
                // ticking makes the poll wait only 20 ms, so an idle pseudo-terminal is soon
                // checked again for a new program.
                ticking = true;
                continue;
            }
            // A stalled connection is left out of polling, so its unread bytes stay where they
            // are.
            if (pty.connection && pty.connection->Stalled())
                continue;
            fds.push_back({pty.end->Fd(), POLLIN, 0});
            handlers.push_back([this, &pty](short) { ServePty(pty); });
        }
        for (Fifo& fifo : fifos_) {
            // From the drop, a reopen is tried on each short round once reopenAt has passed. The
            // FIFO returns to polling only when Reopen succeeds.
            if (fifo.closedForDrop) {
                ticking = true;
                if (Clock::now() >= fifo.reopenAt && fifo.end->Reopen())
                    fifo.closedForDrop = false;
                continue;
            }
            if (fifo.connection && fifo.connection->Stalled())
                continue;
            fds.push_back({fifo.end->Fd(), POLLIN, 0});
            handlers.push_back([this, &fifo](short r) { ServeFifo(fifo, r); });
        }
        for (Lpt& lpt : lpts_) {
            // Parallel ports have no fd to poll. They are drained every round, and ticking keeps
            // rounds at about 20 ms while any exists.
            ServeLpt(lpt);
            ticking = true;
        }
        for (auto& listener : listeners_) {
            fds.push_back({listener->Fd(), POLLIN, 0});
            const int fd = listener->Fd();
            handlers.push_back([this, fd](short) { AcceptTcp(fd); });
        }
        for (TcpClient& client : clients_) {
            if (client.connection->Stalled())
                continue;
            fds.push_back({client.fd, POLLIN, 0});
            handlers.push_back([this, &client](short r) { ServeTcpClient(client, r); });
        }
        const int ready = ::poll(fds.data(), fds.size(), ticking ? 20 : 1000);
        // A poll error other than EINTR ends the loop as a stop signal would.
        if (ready < 0 && errno != EINTR)
            return;
        // The stop signals are blocked and reach the loop only through this fd. The pending signal
        // is not read, and the loop simply returns.
        if (fds[0].revents & POLLIN)
            return;  // SIGINT or SIGTERM
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents != 0)
                handlers[i](fds[i].revents);
        }
        // Removal waits until every handler has run, because handlers hold references to clients.
        clients_.remove_if([](const TcpClient& c) { return c.fd < 0; });
    }
}

int Server::Run() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The stop signals are blocked before Start, so a SIGINT during startup waits for the signalfd
    // instead of ending the process.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC);
    const bool started = Start();
    if (started) {
        Loop(signalFd);
        std::fprintf(stderr, "stampa-vprinter: stopping\n");
    }
    // Stop runs even when Start failed, closing whatever had been opened.
    Stop();
    ::close(signalFd);
    return started ? 0 : 1;
}

}  // namespace

int RunServer(const ServerOptions& options) {
    Server server(options);
    return server.Run();
}

}  // namespace vprinter
