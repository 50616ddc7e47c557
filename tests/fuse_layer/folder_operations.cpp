// Requests on folders and on the file system as a whole.
#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>

#include "layer_requests.h"

namespace tamsel::fuse_layer {

namespace {

DIR* listing(const fuse_file_info* fi) { return reinterpret_cast<DIR*>(fi->fh); }

int opendir(const char* path, fuse_file_info* fi) {
    Layer& layer = serve(Op::opendir);
    const int fd = ::openat(layer.root, backing(layer, path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    fi->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

// The whole listing in one go (offset 0 to the filler): libfuse keeps it until the folder is
// closed, and asks again only when the reader starts over.
int readdir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* fi, fuse_readdir_flags) {
    serve(Op::readdir);
    DIR* dir = listing(fi);
    ::rewinddir(dir);
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat info {};
        info.st_ino = entry->d_ino;
        info.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &info, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) return -ENOMEM;
    }
    return -errno;
}

int releasedir(const char*, fuse_file_info* fi) {
    serve(Op::releasedir);
    return answer(::closedir(listing(fi)));
}

// With --free-bytes the free space is what the switch says, whatever the backing folder has.
int statfs(const char*, struct statvfs* info) {
    const Layer& layer = serve(Op::statfs);
    if (::fstatvfs(layer.root, info) != 0) return -errno;
    if (const auto free_bytes = layer.options.free_bytes) {
        const fsblkcnt_t blocks = *free_bytes / info->f_frsize;
        info->f_bfree = blocks;
        info->f_bavail = blocks;
        if (info->f_blocks < blocks) info->f_blocks = blocks;
    }
    return 0;
}

}  // namespace

void add_folder_operations(fuse_operations& ops) {
    ops.opendir = opendir;
    ops.readdir = readdir;
    ops.releasedir = releasedir;
    ops.statfs = statfs;
}

}  // namespace tamsel::fuse_layer
