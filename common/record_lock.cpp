/*
 * Places each record's lock file, clears the lock file of the older layout, and turns lock and
 * write outcomes into RecordWrite results worded for the operator. ChangeRecord is the path every
 * locked write takes: it holds the RecordLock for the whole read-modify-write and calls change
 * under it. It replaces the file atomically only when change gives bytes. Reasons come from errno
 * values through ReasonText, or from the lock's own wait.
 */
#include "common/record_lock.h"

#include <cerrno>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/cache_folder.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/reason_text.h"
#include "common/text_format.h"
#include "common/utf8_path.h"

namespace stampa {

std::string CacheFolderOf(const std::string& folder) {
    return Utf8Of(Utf8Path(folder) / kCacheFolderName);
}

// In the cache folder's "locks", so no lock file stays beside the records.
std::string RecordLockFileName(const std::string& recordPath) {
    const std::filesystem::path record = Utf8Path(recordPath);
    // A record "/w/logos.json" gets its lock at "/w/<cache folder>/locks/logos.json.lock", so
    // records in different folders never share a lock file.
    return Utf8Of(Utf8Path(CacheFolderOf(Utf8Of(record.parent_path()))) / "locks" /
                  Utf8Path(Utf8FileName(recordPath) + ".lock"));
}

std::string ReadyRecordLockFile(const std::string& recordPath) {
    const std::string lock = RecordLockFileName(recordPath);
    // Made only inside an existing working folder; one that cannot be made
    // fails the open, with its reason.
    const std::filesystem::path locks = Utf8Path(lock).parent_path();
    std::error_code ignored;
    // The cache folder is made first, then locks inside it. Errors are ignored because an existing
    // folder is the usual case; a real failure surfaces when the lock file is opened.
    std::filesystem::create_directory(locks.parent_path(), ignored);
    std::filesystem::create_directory(locks, ignored);
    return lock;
}

void RemoveOldRecordLock(const std::string& recordPath) {
    std::error_code ignored;
    const std::filesystem::path old = Utf8Path(recordPath + ".lock");
    // symlink_status does not follow links, so only a plain file at the old name is removed, never
    // what a link points at.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(old, ignored)))
        std::filesystem::remove(old, ignored);
}

std::string RecordLock::Reason() const {
    if (held_)
        return {};
    if (error_ != 0)
        return ReasonText(error_);
    // Rounds the wait up to whole seconds: 10000 ms gives 10, and 1500 ms gives 2.
    return FormatText(msg::kRecordInUse, static_cast<int>((wait_.count() + 999) / 1000));
}

RecordWrite ChangeRecord(const std::string& path,
                         const std::function<std::optional<std::vector<unsigned char>>()>& change) {
    const RecordLock lock(path);
    if (!lock.Held())
        return LockFailed(path, lock);
    const auto bytes = change();
    // Nothing to write counts as success; the lock is freed as lock leaves scope.
    if (!bytes)
        return WrittenOrFailed(path, true, 0);
    // errno is cleared so that a failure which sets none is reported as EIO rather than a stale
    // value.
    errno = 0;
    const bool written = ReplaceFileAtomically(path, *bytes);
    return WrittenOrFailed(path, written, errno);
}

RecordWrite WriteRecord(const std::string& path, const std::vector<unsigned char>& bytes) {
    // The lambda ignores what is on disk and gives the same bytes, so a whole replace still waits
    // its turn for the lock.
    return ChangeRecord(path, [&bytes] { return std::optional(bytes); });
}

RecordWrite WrittenOrFailed(const std::string& file, bool written, int errnoValue) {
    if (written)
        return {true, file, {}};
    // A zero errno becomes EIO, so a failed write always carries a reason.
    return {false, file, ReasonText(errnoValue != 0 ? errnoValue : EIO)};
}

RecordWrite LockFailed(const std::string& file, const RecordLock& lock) {
    return {false, file, lock.Reason()};
}

}  // namespace stampa
