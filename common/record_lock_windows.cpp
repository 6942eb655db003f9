/*
 * Takes a record's lock on Windows. It opens or creates the lock file without following a reparse
 * point, and refuses the file if it is one. It then tries a non-blocking exclusive lock on the
 * first byte every 10 ms until the lock is held or the wait runs out. Once the lock is held, the
 * old-style lock beside the record is removed; the destructor frees the lock by closing the
 * handle.
 */
#include <windows.h>

#include <cerrno>
#include <thread>

#include "common/record_lock.h"
#include "common/wide_text.h"
#include "common/win32_errno.h"

namespace stampa {

RecordLock::RecordLock(const std::string& recordPath, std::chrono::milliseconds wait)
    : wait_(wait) {
    const HANDLE file = CreateFileW(
        WideFromUtf8(ReadyRecordLockFile(recordPath)).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Win32 errors are turned into errno values so Reason can word them through ReasonText.
        error_ = ErrnoOfWin32Error(GetLastError());
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
    // A lock file planted as a link (a reparse point) is opened as itself and
    // refused, never followed to a file elsewhere.
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // ELOOP names the refusal the same way O_NOFOLLOW reports a link on POSIX.
        error_ = ELOOP;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        OVERLAPPED at{};
        // Locks one byte at offset 0. LOCKFILE_FAIL_IMMEDIATELY makes a held lock report
        // ERROR_LOCK_VIOLATION instead of blocking, so the deadline can be checked.
        if ((held_ = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                                &at) != 0)) {
            RemoveOldRecordLock(recordPath);
            return;
        }
        // Only a lock held by another is waited out; any other error ends the attempt with its
        // reason.
        if (const DWORD error = GetLastError(); error != ERROR_LOCK_VIOLATION) {
            error_ = ErrnoOfWin32Error(error);
            return;
        }
        // A wait that runs out leaves error_ at 0, which Reason reports as the record being in
        // use.
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

RecordLock::~RecordLock() {
    // -1 means the file was never opened. A handle that was opened but refused as a link is still
    // closed here.
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));  // frees the lock
}

}  // namespace stampa
