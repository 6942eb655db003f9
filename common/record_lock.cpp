#include "common/record_lock.h"

#include <cerrno>

#include "common/atomic_file.h"
#include "common/language.h"
#include "common/messages.h"
#include "common/reason_text.h"
#include "common/text_format.h"

namespace stampa {

std::string RecordLockFileName(const std::string& recordPath) {
    return recordPath + ".lock";
}

std::string RecordLock::Reason() const {
    if (held_)
        return {};
    if (error_ != 0)
        return ReasonText(error_);
    return FormatText(msg::kRecordInUse, static_cast<int>((wait_.count() + 999) / 1000));
}

RecordWrite ChangeRecord(const std::string& path,
                         const std::function<std::optional<std::vector<unsigned char>>()>& change) {
    const RecordLock lock(path);
    if (!lock.Held())
        return LockFailed(path, lock);
    const auto bytes = change();
    if (!bytes)
        return WrittenOrFailed(path, true, 0);
    errno = 0;
    const bool written = ReplaceFileAtomically(path, *bytes);
    return WrittenOrFailed(path, written, errno);
}

RecordWrite WriteRecord(const std::string& path, const std::vector<unsigned char>& bytes) {
    return ChangeRecord(path, [&bytes] { return std::optional(bytes); });
}

RecordWrite WrittenOrFailed(const std::string& file, bool written, int errnoValue) {
    if (written)
        return {true, file, {}};
    return {false, file, ReasonText(errnoValue != 0 ? errnoValue : EIO)};
}

RecordWrite LockFailed(const std::string& file, const RecordLock& lock) {
    return {false, file, lock.Reason()};
}

}  // namespace stampa
