#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "engine/run_lock.h"

namespace tamsel {

std::optional<RunLock> RunLock::try_take(const std::filesystem::path& backup_root) {
    const std::filesystem::path path = backup_root / RUN_LOCK_FILE_NAME;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::filesystem::filesystem_error("cannot open the run lock file", path,
                                                std::error_code(errno, std::generic_category()));
    }
    // flock, not fcntl: its lock belongs to the open file, so two runs inside one process
    // exclude each other too, and it is dropped when the process dies.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool busy = errno == EWOULDBLOCK;
        if (busy) {
            ::close(fd);
            return std::nullopt;
        }
        // A file system without locks: the run goes on unguarded rather than not at all.
        break;
    }
    return RunLock(fd);
}

void RunLock::release(Handle handle) {
    // Closing the last descriptor of the open file drops the flock.
    ::close(static_cast<int>(handle));
}

}  // namespace tamsel
