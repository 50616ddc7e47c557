#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tamsel {

// The lock file in the backup root; it lives beside "mirror", so no walk ever sees it.
inline constexpr const char* RUN_LOCK_FILE_NAME = ".tamsel-backup.lock";

// Keeps two runs (two windows, or the window and the command line) from writing into one
// backup root at once. The lock is the operating system's advisory lock on the lock file:
// it goes with the process, so a run that was killed never leaves a stale lock behind.
// The file itself stays; only the lock on it matters.
class RunLock {
public:
    // Takes the lock of `backup_root` without waiting; empty while another run holds it,
    // in this process or another. Throws std::filesystem::filesystem_error when the lock
    // file can't be opened (a backup root that is a file, for instance).
    static std::optional<RunLock> try_take(const std::filesystem::path& backup_root);

    RunLock(RunLock&& other) noexcept;
    RunLock& operator=(RunLock&& other) noexcept;
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;
    ~RunLock();

private:
    // A descriptor on POSIX, a HANDLE on Windows; NO_HANDLE once released or moved from.
    using Handle = std::intptr_t;
    static constexpr Handle NO_HANDLE = -1;

    explicit RunLock(Handle handle) : handle_(handle) {}
    static void release(Handle handle);  // drops the lock and closes the handle

    Handle handle_;
};

}  // namespace tamsel
