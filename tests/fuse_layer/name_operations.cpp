// Requests about one name: its facts, making and removing it, links and permission bits.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "layer_requests.h"

namespace tamsel::fuse_layer {

namespace {

int getattr(const char* path, struct stat* info, fuse_file_info* fi) {
    Layer& layer = serve(Op::getattr);
    // With a handle the open file is asked directly; otherwise fstatat with AT_SYMLINK_NOFOLLOW so
    // a symbolic link reports itself, not its target.
    const int result = fi != nullptr ? ::fstat(static_cast<int>(fi->fh), info)
                                     : ::fstatat(layer.root, backing(layer, path).c_str(), info, AT_SYMLINK_NOFOLLOW);
    // Also times written by the backing folder itself (a write sets "now") read as FAT holds them.
    if (result == 0 && layer.options.fat) info->st_mtim = fat_mtime(info->st_mtim);
    return answer(result);
}

int access(const char* path, int mask) {
    Layer& layer = serve(Op::access);
    return answer(::faccessat(layer.root, backing(layer, path).c_str(), mask, 0));
}

int readlink(const char* path, char* buffer, size_t size) {
    Layer& layer = serve(Op::readlink);
    // One byte is held back because readlinkat writes no terminator; a longer target is cut to
    // size - 1 bytes.
    const ssize_t length = ::readlinkat(layer.root, backing(layer, path).c_str(), buffer, size - 1);
    if (length < 0) return -errno;
    // FUSE wants 0 and a terminated string here, not the length that readlinkat returns.
    buffer[length] = '\0';
    return 0;
}

int mknod(const char* path, mode_t mode, dev_t device) {
    Layer& layer = serve(Op::mknod);
    if (const int refused = refused_name(layer, path)) return refused;
    // Checked after the name and before the lock, so an unsupported node type in FAT mode never
    // waits on other makers.
    if (layer.options.fat && !S_ISREG(mode)) return -EPERM;  // FAT holds files and folders only
    const auto lock = making_names(layer);
    return answer(::mknodat(layer.root, backing(layer, path).c_str(), mode, device));
}

int mkdir(const char* path, mode_t mode) {
    Layer& layer = serve(Op::mkdir);
    if (const int refused = refused_name(layer, path)) return refused;
    const auto lock = making_names(layer);
    return answer(::mkdirat(layer.root, backing(layer, path).c_str(), mode));
}

int unlink(const char* path) {
    Layer& layer = serve(Op::unlink);
    // Flag 0 makes unlinkat refuse folders, which go through rmdir with AT_REMOVEDIR instead.
    return answer(::unlinkat(layer.root, backing(layer, path).c_str(), 0));
}

int rmdir(const char* path) {
    Layer& layer = serve(Op::rmdir);
    return answer(::unlinkat(layer.root, backing(layer, path).c_str(), AT_REMOVEDIR));
}

int symlink(const char* target, const char* path) {
    Layer& layer = serve(Op::symlink);
    // Refused before the backing folder is touched, so FAT mode never holds links.
    if (layer.options.fat) return -EPERM;
    return answer(::symlinkat(target, layer.root, backing(layer, path).c_str()));
}

int link(const char* from, const char* to) {
    Layer& layer = serve(Op::link);
    if (layer.options.fat) return -EPERM;
    // Both names are resolved against the same root, each through backing.
    return answer(::linkat(layer.root, backing(layer, from).c_str(), layer.root, backing(layer, to).c_str(), 0));
}

// Onto a name that differs only in case from another entry, the rename replaces that entry and
// keeps its stored name; onto a new spelling of its own name, it changes the spelling.
int rename(const char* from, const char* to, unsigned flags) {
    Layer& layer = serve(Op::rename);
    // Only the target is checked, since the source name already exists.
    if (const int refused = refused_name(layer, to)) return refused;
    const auto lock = making_names(layer);
    const std::string source = backing(layer, from);
    std::string target = backing(layer, to);
    // In FAT mode both paths can resolve to one stored entry when the names differ only in case;
    // the target is then rebuilt with the requested spelling, so renameat2 renames instead of
    // doing nothing.
    if (layer.options.fat && target == source) target = sibling_path(target, last_name(to));
    return answer(::renameat2(layer.root, source.c_str(), layer.root, target.c_str(), flags));
}

int chmod(const char* path, mode_t mode, fuse_file_info* fi) {
    Layer& layer = serve(Op::chmod);
    // Answers with the configured errno and changes nothing in the backing folder.
    if (layer.options.fat) return -layer.options.chmod_errno;
    return answer(fi != nullptr ? ::fchmod(static_cast<int>(fi->fh), mode)
                                : ::fchmodat(layer.root, backing(layer, path).c_str(), mode, 0));
}

int chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
    Layer& layer = serve(Op::chown);
    // Shares chmod's errno, so one switch sets both answers.
    if (layer.options.fat) return -layer.options.chmod_errno;
    return answer(fi != nullptr
                      ? ::fchown(static_cast<int>(fi->fh), uid, gid)
                      : ::fchownat(layer.root, backing(layer, path).c_str(), uid, gid, AT_SYMLINK_NOFOLLOW));
}

struct timespec stored_mtime(struct timespec wanted) {
    // UTIME_OMIT passes through unchanged so the time stays untouched.
    if (wanted.tv_nsec == UTIME_OMIT) return wanted;
    // UTIME_NOW becomes a real clock reading so fat_mtime can round it; a "now" left to the kernel
    // would be stored unrounded.
    if (wanted.tv_nsec == UTIME_NOW) ::clock_gettime(CLOCK_REALTIME, &wanted);
    return fat_mtime(wanted);
}

int utimens(const char* path, const struct timespec times[2], fuse_file_info* fi) {
    Layer& layer = serve(Op::utimens);
    // Only the modification time is adjusted; the access time is passed on as given, FAT mode or
    // not.
    const struct timespec stored[2] = {times[0], layer.options.fat ? stored_mtime(times[1]) : times[1]};
    return answer(fi != nullptr ? ::futimens(static_cast<int>(fi->fh), stored)
                                : ::utimensat(layer.root, backing(layer, path).c_str(), stored, AT_SYMLINK_NOFOLLOW));
}

}  // namespace

// Fills the name slots of the shared table that layer_operations builds once.
void add_name_operations(fuse_operations& ops) {
    ops.getattr = getattr;
    ops.access = access;
    ops.readlink = readlink;
    ops.mknod = mknod;
    ops.mkdir = mkdir;
    ops.unlink = unlink;
    ops.rmdir = rmdir;
    ops.symlink = symlink;
    ops.link = link;
    ops.rename = rename;
    ops.chmod = chmod;
    ops.chown = chown;
    ops.utimens = utimens;
}

}  // namespace tamsel::fuse_layer
