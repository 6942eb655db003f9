/*
 * Keeps one process-wide table from handle to transport and routes every port call through it.
 * Lookups copy the shared pointer under the table lock and then call the transport outside it, so
 * a connection removed meanwhile stays alive until the call ends. Most calls first check that the
 * connection exists and is not closed, and PortClose removes the entry before closing the link.
 */
#include "link/port.h"

#include "link/parallel/parallel_link.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace stampa {
namespace {

// The open connections of every session, by handle. Handles are unique in
// the process, as the descriptors and device handles many of them are.
struct Connections {
    std::mutex mutex;
    // Shared ownership lets a caller keep using a connection after it has been taken out of the
    // table.
    std::map<PortHandleValue, std::shared_ptr<Transport>> table;
    // The handles the table gives itself: apart from descriptors and device handles.
    PortHandleValue next = 0x10000;
};

// A function-local static, so the table is built on first use.
Connections& Open() {
    static Connections connections;
    return connections;
}

// Removes the entry under the lock and hands the connection back, so the caller can close it
// without holding the table lock.
std::shared_ptr<Transport> Take(PortHandleValue handle) {
    std::lock_guard lock(Open().mutex);
    auto& table = Open().table;
    const auto it = table.find(handle);
    if (it == table.end()) {
        return nullptr;
    }
    auto connection = std::move(it->second);
    table.erase(it);
    return connection;
}

}  // namespace

void RegisterConnection(PortHandleValue handle, std::shared_ptr<Transport> connection) {
    // The previous connection is closed outside the lock before the new one is stored, in two
    // separate lock sections.
    if (auto previous = Take(handle)) {
        previous->Close();
    }
    std::lock_guard lock(Open().mutex);
    Open().table[handle] = std::move(connection);
}

PortHandleValue RegisterNewConnection(std::shared_ptr<Transport> connection) {
    std::lock_guard lock(Open().mutex);
    // Each call takes the next number upward from 0x10000, and numbers are not reused.
    const PortHandleValue handle = Open().next++;
    Open().table[handle] = std::move(connection);
    return handle;
}

void UnregisterConnection(PortHandleValue handle) {
    Take(handle);
}

std::shared_ptr<Transport> FindConnection(PortHandleValue handle) {
    std::lock_guard lock(Open().mutex);
    const auto it = Open().table.find(handle);
    return it == Open().table.end() ? nullptr : it->second;
}

bool PortOpen(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection && !connection->Closed();
}

int PortWrite(PortHandleValue handle, const unsigned char* bytes, int length) {
    if (handle == kNoHandle || length < 1 || bytes == nullptr) {
        return 0;
    }
    const auto connection = FindConnection(handle);
    if (!connection || connection->Closed()) {
        return 0;
    }
    // The watcher is copied once, so a change made during this write applies only to later writes.
    const WriteWatcher watcher = connection->Watcher();
    if (!watcher) {
        // The transport's own non-zero result is returned, and the whole length is counted as
        // written.
        const int result = connection->Write(bytes, length);
        if (result != 0) {
            connection->CountWritten(length);
        }
        return result;
    }
    // A write of 10000 bytes goes as 4096, 4096 and 1808, the watcher seeing the running total
    // after each; a failed part returns 0 with the earlier parts already counted.
    for (int done = 0; done < length;) {
        const int part = std::min(kWatchedWritePart, length - done);
        if (connection->Write(bytes + done, part) == 0) {
            return 0;
        }
        connection->CountWritten(part);
        done += part;
        watcher(connection->BytesWritten());
    }
    return 1;
}

void PortWatchWrites(PortHandleValue handle, WriteWatcher watcher) {
    if (const auto connection = FindConnection(handle)) {
        connection->SetWriteWatcher(std::move(watcher));
    }
}

long long PortBytesWritten(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection ? connection->BytesWritten() : 0;
}

LinkError PortLastError(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection ? connection->LastError() : LinkError{};
}

LinkError LastLinkError(const LinkState& link) {
    const auto connection = FindConnection(link.PortHandle);
    const LinkError failure = connection ? connection->LastError() : LinkError{};
    // The open connection's failure wins; the failure of the last open is used only when the
    // connection recorded none.
    return failure.step != LinkStep::None ? failure : link.OpenFailure;
}

int PortFlush(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection && !connection->Closed() ? connection->Flush() : 0;
}

bool PortCanRead(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection && !connection->Closed() && connection->CanRead();
}

int PortRead(PortHandleValue handle, unsigned char* buffer, int max, int timeoutMs) {
    const auto connection = FindConnection(handle);
    if (!connection || connection->Closed() || buffer == nullptr || max < 1) {
        return -1;
    }
    // A negative timeout is treated as 0, a poll.
    return connection->Read(buffer, max, std::max(timeoutMs, 0));
}

void PortDiscardInput(PortHandleValue handle) {
    unsigned char sink[256];
    // Reads at most 64 rounds of 256 bytes, 16384 in all, and stops at the first round that gives
    // nothing or fails.
    for (int rounds = 0; rounds < 64 && PortRead(handle, sink, sizeof sink, 0) > 0; ++rounds) {
    }
}

bool IsDriverConnection(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection && !connection->Closed() && connection->Kind() == kDriverLink;
}

int PortStartDocument(PortHandleValue handle, const DocInfo& info) {
    const auto connection = FindConnection(handle);
    return connection && !connection->Closed() ? connection->StartDocument(info) : 0;
}

int PortEndDocument(PortHandleValue handle) {
    const auto connection = FindConnection(handle);
    return connection && !connection->Closed() ? connection->EndDocument() : 0;
}

int PortClose(PortHandleValue handle, PortKindValue chosen) {
    // A handle of -1 closes something only for the parallel kind; the result is 1 either way.
    if (handle == kNoHandle) {
        // A failed parallel open leaves its port I/O driver loaded, on the
        // connection kept under the parallel token.
        if (chosen == kParallelLink) {
            if (auto failed = Take(kParallelToken))
                failed->Close();
        }
        return 1;
    }
    // Taking the entry first means the handle is forgotten even when closing the link fails.
    if (auto connection = Take(handle)) {
        return connection->Close();
    }
    return 1;
}

}  // namespace stampa
