// Requests on a file's bytes: open and make, read and write, sizes and copies.
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include "layer_requests.h"

namespace tamsel::fuse_layer {

namespace {

// The handle's fh holds the descriptor that opened stored, so this is valid only on handles from
// open or create.
int descriptor(const fuse_file_info* fi) { return static_cast<int>(fi->fh); }

// Turns an openat result into the FUSE answer: on failure the negated errno (ENOENT gives -ENOENT)
// with fh left untouched, otherwise 0 with the descriptor kept in fh for read, write, flush and
// release.
int opened(int fd, fuse_file_info* fi) {
    if (fd < 0) return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

// The kernel tells each write where it goes, so the backing file is never opened to append.
int open(const char* path, fuse_file_info* fi) {
    Layer& layer = serve(Op::open);
    return opened(::openat(layer.root, backing(layer, path).c_str(), (fi->flags & ~O_APPEND) | O_CLOEXEC), fi);
}

int create(const char* path, mode_t mode, fuse_file_info* fi) {
    Layer& layer = serve(Op::create);
    // The name is refused before the lock is taken, so a refused create never waits on other
    // makers.
    if (const int refused = refused_name(layer, path)) return refused;
    // Held until return, across the lookup in backing and the openat, so the case-blind lookup and
    // the making form one step.
    const auto lock = making_names(layer);
    const int flags = (fi->flags & ~O_APPEND) | O_CREAT | O_CLOEXEC;
    return opened(::openat(layer.root, backing(layer, path).c_str(), flags, mode), fi);
}

// In FAT mode a write stops at the size limit; nothing when it starts there.
std::optional<size_t> writable(const Layer& layer, off_t offset, size_t size) {
    return layer.options.fat ? fat_write_fits(offset, size) : size;
}

int read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    serve(Op::read);
    // answer_count passes the byte count through, 0 at end of file, or the negated errno.
    return answer_count(::pread(descriptor(fi), buffer, size, offset));
}

int write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    const auto fits = writable(serve(Op::write), offset, size);
    // With nothing allowed the write is refused outright; otherwise only the allowed bytes are
    // written and the caller sees a short count.
    if (!fits) return -EFBIG;
    return answer_count(::pwrite(descriptor(fi), buffer, *fits, offset));
}

// Called at each close of a descriptor the kernel handed out; a late write error shows here.
int flush(const char*, fuse_file_info* fi) {
    serve(Op::flush);
    // Closing a duplicate reports errors pending on the file while fh itself stays open for
    // release.
    return answer(::close(::dup(descriptor(fi))));
}

int fsync(const char*, int data_only, fuse_file_info* fi) {
    serve(Op::fsync);
    return answer(data_only != 0 ? ::fdatasync(descriptor(fi)) : ::fsync(descriptor(fi)));
}

int release(const char*, fuse_file_info* fi) {
    serve(Op::release);
    // The one place the descriptor from open or create is closed.
    return answer(::close(descriptor(fi)));
}

int truncate(const char* path, off_t size, fuse_file_info* fi) {
    Layer& layer = serve(Op::truncate);
    // Checked before any open, so an oversized truncate in FAT mode changes nothing.
    if (layer.options.fat && size > FAT_MAX_FILE_BYTES) return -EFBIG;
    // With a handle the open descriptor is used directly, with no name lookup.
    if (fi != nullptr) return answer(::ftruncate(descriptor(fi), size));
    const int fd = ::openat(layer.root, backing(layer, path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    // The answer is taken before close, so an errno set by close cannot replace the ftruncate
    // error.
    const int result = answer(::ftruncate(fd, size));
    ::close(fd);
    return result;
}

int fallocate(const char*, int mode, off_t offset, off_t length, fuse_file_info* fi) {
    const Layer& layer = serve(Op::fallocate);
    // Written as a subtraction so offset plus length is never computed directly.
    if (layer.options.fat && length > FAT_MAX_FILE_BYTES - offset) return -EFBIG;
    return answer(::fallocate(descriptor(fi), mode, offset, length));
}

ssize_t copy_file_range(const char*, fuse_file_info* fi_in, off_t offset_in, const char*, fuse_file_info* fi_out,
                        off_t offset_out, size_t size, int flags) {
    const auto fits = writable(serve(Op::copy_file_range), offset_out, size);
    if (!fits) return -EFBIG;
    // Offsets go by pointer to the local copies, so the kernel advances only those and the file
    // positions of both descriptors stay as they were; the count may be smaller than asked.
    const ssize_t copied = ::copy_file_range(descriptor(fi_in), &offset_in, descriptor(fi_out), &offset_out, *fits,
                                             static_cast<unsigned>(flags));
    return copied < 0 ? -errno : copied;
}

}  // namespace

// Fills the file-byte slots of the shared table that layer_operations builds once.
void add_file_operations(fuse_operations& ops) {
    ops.open = open;
    ops.create = create;
    ops.read = read;
    ops.write = write;
    ops.flush = flush;
    ops.fsync = fsync;
    ops.release = release;
    ops.truncate = truncate;
    ops.fallocate = fallocate;
    ops.copy_file_range = copy_file_range;
}

}  // namespace tamsel::fuse_layer
