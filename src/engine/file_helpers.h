#pragma once

#include <filesystem>
#include <string>

namespace tamsel {

// The report of the exception currently being handled: its kind and message,
// one line each, every line ending in a line break. Call only inside a catch block.
std::string human_exc();

// SHA-1 of the file's bytes as 40 lowercase hex digits. Throws std::filesystem::filesystem_error
// (with the platform's message) when the file can't be opened or read.
std::string sha1_of_file(const std::filesystem::path& path, std::size_t bufsize = 1048576);

// `target` itself when nothing exists there, else the first free "{stem}_{i}{suffix}" beside it.
std::filesystem::path ensure_unique_path(const std::filesystem::path& target);

// True when `parent` is `child` or one of its ancestors, after both are made absolute and resolved.
// Any failure gives false.
bool is_parent_or_same(const std::filesystem::path& parent, const std::filesystem::path& child);

}  // namespace tamsel
