#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "archive/version_index.h"

namespace tamsel::archive {

// What a backup root holds and what its disk has left, for the window's overview.
struct DiskUsage {
    std::optional<std::int64_t> free_bytes;  // none when the system can't tell
    std::int64_t mirror_bytes = 0;
    std::int64_t new_only_bytes = 0;
    std::int64_t archive_bytes = 0;
    std::string earliest_day;  // the oldest archive date, "YYYY-MM-DD"; "" when nothing is archived
    bool operator==(const DiskUsage&) const = default;
};

// The sizes by area and the oldest archive date of an index (free space left unknown).
DiskUsage usage_of(const VersionIndex& index);

// The index of `root` tallied, and the free space of its disk. Throws tamsel::ValueError as
// index_backup_root does.
DiskUsage measure_disk_usage(const std::filesystem::path& root, const std::atomic<bool>* stop = nullptr);

}  // namespace tamsel::archive
