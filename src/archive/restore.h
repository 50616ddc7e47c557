#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/as_of.h"
#include "engine/run_lock.h"

namespace tamsel::archive {

// Restore writes copies out of a backup root and never overwrites anything: a whole folder goes
// into an empty or new folder; a single file whose name is taken in its folder first moves the
// file that stands there aside, in that folder. Each copy is written under a temporary name and
// named only when whole, with the contents and modification time it has in the backup.

// Takes the run lock of `root` for as long as a restore reads it, so no run changes the backup
// meanwhile. Empty on a root that can't hold a lock file (a read-only disk, which no run can
// change either). Throws tamsel::ValueError with a finished message while a run holds it.
std::optional<RunLock> lock_for_restore(const std::filesystem::path& root);

// Makes `folder` ready to take a restored folder: created when missing. Throws
// tamsel::ValueError with a finished message when it holds anything or is not a folder.
void prepare_empty_folder(const std::filesystem::path& folder);

// Refuses, with a finished tamsel::ValueError, a restore target inside the backup root: a run
// would take what is written there for part of the backup.
void refuse_target_inside_root(const std::filesystem::path& root, const std::filesystem::path& target);

// What happens when a file already stands where a restored file goes.
enum class WhenTaken {
    refuse,     // the file is not restored: a folder restore into an empty folder meets none
    set_aside,  // the file there is renamed "{stem} (恢复前 {stamp}){suffix}" in its folder first
};

struct RestoreRequest {
    std::filesystem::path root;  // the backup root
    std::filesystem::path base;  // each item is written at base / its relative path
    WhenTaken when_taken = WhenTaken::refuse;
    std::string stamp;           // "YYYY-MM-DD HHMMSS", the local time of the restore, for names set aside
    const std::atomic<bool>* stop = nullptr;  // seen before each file and between blocks of long ones
    std::function<void(std::size_t done, std::size_t total)> on_file;  // after each file, restored or not
};

struct RestoreFailure {
    std::string path;    // the file's relative path
    std::string reason;  // finished text
    std::string text() const { return path + "：" + reason; }
};

struct RestoreResult {
    std::size_t restored = 0;
    std::uint64_t bytes = 0;
    std::vector<RestoreFailure> failures;
    std::vector<std::filesystem::path> set_aside;  // the new names of files that stood in the way
    bool stopped = false;
};

// Restores each item's version at request.base / item.path. A file that fails is reported and
// the others go on; a stop ends the restore before the next file, leaving no partial file.
//   a folder as of a time:   items from select_as_of, base an empty folder (prepare_empty_folder), refuse;
//   one version in place:     item {its relative path, the version}, base the source folder, set_aside;
//   one version to a folder:  item {the file's name, the version}, base the chosen folder, set_aside;
//   deleted files:            items from deleted_files, in place or into a chosen folder, set_aside.
RestoreResult restore_items(const RestoreRequest& request, const std::vector<RestoreItem>& items);

// The name a file standing in the way is given: "{stem} (恢复前 {stamp}){suffix}", split as the
// archive splits names ("报告.txt" → "报告 (恢复前 2024-05-01 093000).txt").
std::string set_aside_name(std::string_view name, std::string_view stamp);

}  // namespace tamsel::archive
