#pragma once

#include <filesystem>

#include "engine/copy_context.h"
#include "engine/target_folders.h"

namespace tamsel {

// Every copy is written where no final name shows it and named only when whole, so an
// interrupted run never leaves a partial file under a final name. A new file is written
// without any name where the system allows; otherwise, and for replacements, copies go
// under a temporary name beside their target and are renamed into place. The temporary
// names look like ".tamsel-partial-<16 lowercase hex digits>.tmp"; leftovers are recognised
// by exactly that form, never treated as backed-up files, and removed by the next run.
bool is_partial_copy_name(const std::filesystem::path& file_name);

// Copies `src` to `target` (nothing may exist there) with its permission bits and times.
// `folders` are the run's folders of the target; `context` carries the run's stop flag, byte
// reports and the target's refusals.
void copy_file_safely(const std::filesystem::path& src, const std::filesystem::path& target,
                      platform::TargetFolders& folders, CopyContext* context = nullptr);

// Writes the new version of `src` beside `target` first, then moves the old `target` to
// `archive_path` (or, when that is taken, to the first free "{stem}_{i}{suffix}" beside it),
// then renames the new version into place: when the copy fails, the old backup copy stays
// where it was. Returns where the old copy went.
std::filesystem::path replace_file_safely(const std::filesystem::path& src, const std::filesystem::path& target,
                                          const std::filesystem::path& archive_path, platform::TargetFolders& folders,
                                          CopyContext* context = nullptr);

// Moves `from` to `to`, or when that is taken, to the first free "{stem}_{i}{suffix}" beside
// it; across devices, copies safely and removes `from`. Returns where it went.
std::filesystem::path move_to_free_name(const std::filesystem::path& from, const std::filesystem::path& to,
                                        platform::TargetFolders& folders);

}  // namespace tamsel
