#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsel {

// Path text is UTF-8 at every boundary; these two are the only crossings
// between that text and std::filesystem::path.
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);

}  // namespace tamsel
