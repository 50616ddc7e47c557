#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "archive/rename_no_replace.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

namespace {

[[noreturn]] void fail(int error, const fs::path& from, const fs::path& to) {
    throw fs::filesystem_error("cannot name the restored file", from, to, std::error_code(error, std::generic_category()));
}

bool unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP; }

}  // namespace

void rename_without_replacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (!unsupported(errno)) fail(errno, from, to);
#endif
    // A hard link fails on a taken name too, on file systems whose rename can't be told so.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return;
    }
    if (errno != EPERM && !unsupported(errno)) fail(errno, from, to);
    // Neither (FAT): look, then rename; only a file appearing in between could be replaced.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) fail(EEXIST, from, to);
    fs::rename(from, to);
}

}  // namespace tamsel::archive
