#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform_files.h"

namespace tamsel {

// The change test of the copy pass between a source file and its existing backup copy.
// "hash" compares SHA-1 digests; any other mode compares whole-second modification
// times and sizes. Never fails: whatever can't be read counts as changed.
bool compare_changed(const std::filesystem::path& src, const std::filesystem::path& dst,
                     const std::string& compare_mode);

// Whether the SHA-1 digests of the two files differ; a file that can't be read counts as
// different. `size` is the larger of the two sizes, for choosing how to read them.
bool digests_differ(const std::filesystem::path& src, const std::filesystem::path& dst, std::uintmax_t size);

// The same test on both files' metadata as just looked up. `paths()` gives the source and
// the backup copy and is asked only when hash mode reads them, so an unchanged file in
// time mode costs no path at all.
template <typename Paths>
bool compare_changed(const platform::PathLookup& src_found, const platform::PathLookup& dst_found, Paths&& paths,
                     const std::string& compare_mode) {
    if (!src_found.stamp || !dst_found.stamp) return true;
    if (compare_mode != "hash") return *src_found.stamp != *dst_found.stamp;
    const auto [src, dst] = paths();
    return digests_differ(src, dst, std::max(src_found.stamp->size, dst_found.stamp->size));
}

}  // namespace tamsel
