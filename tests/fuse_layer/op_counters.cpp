/*
 * Keeps one atomic count for each kind of request, which serve bumps per request; reset clears
 * them and json renders them for reading. Counts use relaxed order, so a snapshot is not one
 * instant across kinds. write_file_whole lets the counts be published under one name without
 * readers seeing a partial file.
 */
#include "op_counters.h"

#include <cstdio>

namespace tamsel::fuse_layer {

namespace {

// Indexed by the Op value, so this list must keep the enum's order; json takes each key from here.
constexpr std::array<const char*, static_cast<size_t>(Op::count_)> OP_NAMES = {
    "getattr", "access",  "readlink", "mknod",   "mkdir",  "unlink",  "rmdir",      "symlink", "rename",
    "link",    "chmod",   "chown",    "truncate", "utimens", "open",   "create",     "read",    "write",
    "flush",   "fsync",   "release",  "opendir", "readdir", "releasedir", "statfs", "fallocate",
    "copy_file_range"};

}  // namespace

void OpCounters::reset() {
    for (auto& count : counts_) count.store(0, std::memory_order_relaxed);
}

std::string OpCounters::json() const {
    std::string text = "{";
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (i > 0) text += ",";
        text += "\"" + std::string(OP_NAMES[i]) + "\":" + std::to_string(counts_[i].load(std::memory_order_relaxed));
    }
    return text + "}\n";
}

bool write_file_whole(const std::string& path, const std::string& text) {
    // Opened with "w", so a temporary left by an earlier failed attempt is overwritten.
    const std::string temporary = path + ".writing";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // On a short write or a failed close the temporary is removed and the target is left as it
    // was.
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return false;
    }
    // The rename replaces any old file in one step; a failure leaves the temporary in place.
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace tamsel::fuse_layer
