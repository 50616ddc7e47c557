#pragma once

#include <filesystem>
#include <string>

#include "engine/platform_files.h"

namespace tamsel {

// The change test of the copy pass between a source file and its existing backup copy.
// "hash" compares SHA-1 digests; any other mode compares whole-second modification
// times and sizes. Never fails: whatever can't be read counts as changed.
bool compare_changed(const std::filesystem::path& src, const std::filesystem::path& dst,
                     const std::string& compare_mode);

// The same test when the backup copy has just been looked up (`dst_found`), so its
// metadata is not read a second time.
bool compare_changed(const std::filesystem::path& src, const std::filesystem::path& dst,
                     const platform::PathLookup& dst_found, const std::string& compare_mode);

}  // namespace tamsel
