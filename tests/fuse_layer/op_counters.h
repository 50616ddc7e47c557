#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// How often the layer served each kind of request, counted outside the served file system so
// that reading the counts does not change them.
namespace tamsel::fuse_layer {

enum class Op {
    getattr,
    access,
    readlink,
    mknod,
    mkdir,
    unlink,
    rmdir,
    symlink,
    rename,
    link,
    chmod,
    chown,
    truncate,
    utimens,
    open,
    create,
    read,
    write,
    flush,
    fsync,
    release,
    opendir,
    readdir,
    releasedir,
    statfs,
    fallocate,
    copy_file_range,
    count_  // the number of kinds, not a kind
};

class OpCounters {
public:
    void add(Op op) { counts_[static_cast<size_t>(op)].fetch_add(1, std::memory_order_relaxed); }
    void reset();
    // One JSON object, each kind by its name, in the order above.
    std::string json() const;

private:
    std::array<std::atomic<std::uint64_t>, static_cast<size_t>(Op::count_)> counts_{};
};

// Writes `text` to `path` under a temporary name first, so a reader never sees half of it.
bool write_file_whole(const std::string& path, const std::string& text);

}  // namespace tamsel::fuse_layer
