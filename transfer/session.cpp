/*
 * Keeps a session's shared download figures (each link kind's measured speed, the download pauses
 * and the last NV write counts) behind one mutex, so the worker thread and the user-interface
 * thread can both read and write them.
 */
#include "transfer/session.h"

namespace stampa {

Session::~Session() {
    // Blocks until the worker's download ends, for at most an hour, before any member is
    // destroyed.
    worker_.Wait(std::chrono::hours(1));
}

double Session::MeasuredThroughput(LinkKind linkKind) const {
    std::lock_guard lock(mutex_);
    const auto it = throughput_.find(linkKind);
    return it == throughput_.end() ? 0.0 : it->second;
}

void Session::RecordThroughput(LinkKind linkKind, long long bytes, double seconds) {
    // Samples under 1024 bytes or 0.05 seconds are dropped and the earlier figure stays; 2048
    // bytes in 0.5 s records 4096 bytes a second.
    if (bytes < 1024 || seconds < 0.05) {
        return;  // too little to tell the link's speed
    }
    std::lock_guard lock(mutex_);
    throughput_[linkKind] = static_cast<double>(bytes) / seconds;
}

DownloadPauses Session::Pauses() const {
    std::lock_guard lock(mutex_);
    return pauses_;
}

void Session::SetPauses(const DownloadPauses& pauses) {
    std::lock_guard lock(mutex_);
    pauses_ = pauses;
}

std::optional<NvWriteCounts> Session::LastNvWrites() const {
    std::lock_guard lock(mutex_);
    return lastNvWrites_;
}

void Session::SetLastNvWrites(const NvWriteCounts& counts) {
    std::lock_guard lock(mutex_);
    lastNvWrites_ = counts;
}

}  // namespace stampa
