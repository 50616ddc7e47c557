#pragma once

#include <filesystem>
#include <string_view>

namespace tamsel {

// Writes `content` to a temporary file beside `path`, then renames it over `path`,
// so an interrupted write leaves the previous file whole. Throws on failure and
// leaves no temporary file behind.
void write_file_atomically(const std::filesystem::path& path, std::string_view content);

}  // namespace tamsel
