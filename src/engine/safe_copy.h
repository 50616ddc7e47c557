#pragma once

#include <filesystem>

#include "engine/copy_context.h"

namespace tamsel {

// Every copy is written where no final name shows it and named only when whole, so an
// interrupted run never leaves a partial file under a final name. A new file is written
// without any name where the system allows; otherwise, and for replacements, copies go
// under a temporary name beside their target and are renamed into place. The temporary
// names look like ".tamsel-partial-<16 lowercase hex digits>.tmp"; leftovers are recognised
// by exactly that form, never treated as backed-up files, and removed by the next run.
bool is_partial_copy_name(const std::filesystem::path& file_name);

// Copies `src` to `target` (nothing may exist there) with its permission bits and times.
// `context` carries the run's stop flag, byte reports and the target's refusals.
void copy_file_safely(const std::filesystem::path& src, const std::filesystem::path& target,
                      CopyContext* context = nullptr);

// Writes the new version of `src` beside `target` first, then moves the old `target`
// to `archive_path`, then renames the new version into place: when the copy fails,
// the old backup copy stays where it was.
void replace_file_safely(const std::filesystem::path& src, const std::filesystem::path& target,
                         const std::filesystem::path& archive_path, CopyContext* context = nullptr);

// Renames `from` to `to` (a free path); across devices, copies safely and removes `from`.
void move_file(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tamsel
