#pragma once

#include <filesystem>

namespace tamsel::archive {

// Renames `from` to `to` only while nothing is at `to`: a file that appears there in the
// meantime is never replaced. Throws std::filesystem::filesystem_error (file_exists when the
// name is taken). rename_no_replace_posix.cpp and rename_no_replace_windows.cpp implement it.
void rename_without_replacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tamsel::archive
