#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>

#include "pixmelt/file_platform.h"

namespace melt {
namespace {

// Pixmelt links nothing but the C++ runtime, so it turns its UTF-8 paths into
// the system's UTF-16 itself.
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

}  // namespace

// Windows reads the pixels into memory: a mapping would need the file's handle.
void* MapForReading(std::FILE*, std::size_t) {
    return nullptr;
}

void Unmap(void*, std::size_t) {}

unsigned long ProcessId() {
    return GetCurrentProcessId();
}

std::FILE* OpenForReading(const std::string& path) {
    return _wfopen(Wide(path).c_str(), L"rb");
}

std::FILE* CreateNewFile(const std::string& path) {
    const HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, "wb");
    if (file == nullptr) {
        _close(fd);
    }
    return file;
}

// rename() on Windows refuses an existing target; MoveFileEx replaces it.
bool MoveOver(const std::string& temporary, const std::string& path) {
    return MoveFileExW(Wide(temporary).c_str(), Wide(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& path) {
    DeleteFileW(Wide(path).c_str());
}

}  // namespace melt
