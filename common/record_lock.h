// An exclusive lock on one record of the working folder (a logo list, the NV
// record), held for one read-modify-write: two Stampa processes, or two
// threads of one, working in the same folder never write a record from a
// copy the other has changed meanwhile.
//
// The lock is the file "RECORD.lock" in the cache folder's "locks" beside the
// record (out of the operator's way), locked with flock
// (Linux) or LockFileEx (Windows); the system frees it when its holder dies,
// so a killed process never leaves a record locked. The lock file itself stays
// there.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stampa {

// How long a writer waits for another to finish with the record: its
// read-modify-writes take milliseconds, so a longer hold means a process stuck.
inline constexpr std::chrono::milliseconds kRecordLockWait{10000};

class RecordLock {
  public:
    // Waits at most `wait` for the lock on the record `recordPath`.
    explicit RecordLock(const std::string& recordPath,
                        std::chrono::milliseconds wait = kRecordLockWait);
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    bool Held() const { return held_; }
    // Why it is not held, in the operator's words: the system's reason the
    // lock file could not be opened, or another Stampa holding it past the
    // wait. Empty while held.
    std::string Reason() const;

  private:
    std::intptr_t handle_ = -1;
    bool held_ = false;
    int error_ = 0;  // the system's error opening the lock file; 0 for a wait that ran out
    std::chrono::milliseconds wait_;
};

// The lock file of the record `recordPath`: in the cache folder beside it
// ("picture-cache/locks/RECORD.lock"); Ready also makes its folder.
std::string RecordLockFileName(const std::string& recordPath);
std::string ReadyRecordLockFile(const std::string& recordPath);
// The lock file earlier versions kept beside the record, gone once the record
// is locked the new way.
void RemoveOldRecordLock(const std::string& recordPath);

// A record written, or why not in the operator's words.
struct RecordWrite {
    bool ok = false;
    std::string file;    // the record's path (or what names it)
    std::string reason;  // empty when written
};

// One read-modify-write of the record `path` under its lock: `change` reads
// the record as it is on disk now and gives the bytes that replace it whole
// (atomically), or nothing to leave it untouched.
RecordWrite ChangeRecord(const std::string& path,
                         const std::function<std::optional<std::vector<unsigned char>>()>& change);

// Replaces the record `path` whole (atomically) under its lock.
RecordWrite WriteRecord(const std::string& path, const std::vector<unsigned char>& bytes);

// The write of `file` written, or failed for the lock's reason or for the
// system's words for `errnoValue` (EIO when 0).
RecordWrite WrittenOrFailed(const std::string& file, bool written, int errnoValue);
RecordWrite LockFailed(const std::string& file, const RecordLock& lock);

}  // namespace stampa
