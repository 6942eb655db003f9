#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "common/record_lock.h"

namespace stampa {

RecordLock::RecordLock(const std::string& recordPath, std::chrono::milliseconds wait)
    : wait_(wait) {
    // A lock file planted as a link is not followed: it could make Stampa
    // create or open a file anywhere the operator may write.
    const int fd = ::open(ReadyRecordLockFile(recordPath).c_str(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        error_ = errno;
        return;
    }
    handle_ = fd;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!(held_ = ::flock(fd, LOCK_EX | LOCK_NB) == 0)) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errno;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RemoveOldRecordLock(recordPath);
}

RecordLock::~RecordLock() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));  // frees the lock
}

}  // namespace stampa
