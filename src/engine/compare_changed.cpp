#include "engine/compare_changed.h"

#include <chrono>
#include <cstdint>
#include <system_error>

#include "engine/file_helpers.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

struct FileFacts {
    std::int64_t whole_seconds = 0;
    std::uintmax_t size = 0;
};

bool read_facts(const fs::path& path, FileFacts& facts) {
    std::error_code ec;
    const fs::file_time_type modified = fs::last_write_time(path, ec);
    if (ec) return false;
    facts.size = fs::file_size(path, ec);
    if (ec) return false;
    // Cut toward zero on the system clock's epoch, not the file clock's, so 10.9 s and 11.0 s differ.
    const auto since_epoch = std::chrono::file_clock::to_sys(modified).time_since_epoch();
    facts.whole_seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
    return true;
}

bool digests_differ(const fs::path& src, const fs::path& dst) {
    try {
        return sha1_of_file(src) != sha1_of_file(dst);
    } catch (...) {
        return true;
    }
}

}  // namespace

bool compare_changed(const fs::path& src, const fs::path& dst, const std::string& compare_mode) {
    FileFacts source;
    FileFacts copy;
    if (!read_facts(src, source) || !read_facts(dst, copy)) return true;
    if (compare_mode == "hash") return digests_differ(src, dst);
    return source.whole_seconds != copy.whole_seconds || source.size != copy.size;
}

}  // namespace tamsel
