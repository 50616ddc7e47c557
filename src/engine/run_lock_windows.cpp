#include <windows.h>

#include <system_error>

#include "engine/run_lock.h"

namespace tamsel {

std::optional<RunLock> RunLock::try_take(const std::filesystem::path& backup_root) {
    const std::filesystem::path path = backup_root / RUN_LOCK_FILE_NAME;
    // Hidden, as a dot file is on Linux: it is the program's own business, not part of the backup
    // a user browses. The attribute counts only when the file is created.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw std::filesystem::filesystem_error("cannot open the run lock file", path,
                                                std::error_code(static_cast<int>(GetLastError()),
                                                                std::system_category()));
    }
    // A lock on the first byte belongs to this handle: a second handle, in this process or
    // another, is refused, and Windows drops the lock when the process ends.
    OVERLAPPED first_byte{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first_byte)) {
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            CloseHandle(file);
            return std::nullopt;
        }
        // A file system without locks: the run goes on unguarded rather than not at all.
    }
    return RunLock(reinterpret_cast<Handle>(file));
}

void RunLock::release(Handle handle) {
    // Closing the handle drops its lock.
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}

}  // namespace tamsel
