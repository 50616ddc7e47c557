#pragma once

#include <filesystem>

namespace tamsel {

// `target` itself when nothing exists there, else the first free "{stem}_{i}{suffix}" beside it.
std::filesystem::path ensure_unique_path(const std::filesystem::path& target);

// "{stem}_{i}{suffix}" beside `target`: the name ensure_unique_path tries `i`-th.
std::filesystem::path numbered_path(const std::filesystem::path& target, unsigned long long i);

// True when `parent` is `child` or one of its ancestors, after both are made absolute and resolved.
// Components compare as the platform compares names (without regard to case on Windows).
// Any failure gives false.
bool is_parent_or_same(const std::filesystem::path& parent, const std::filesystem::path& child);

}  // namespace tamsel
