#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsel {

// Path text is UTF-8 at every boundary; these are the only crossings
// between that text and std::filesystem::path.
std::filesystem::path path_from_utf8(std::string_view text);
std::string utf8_from_path(const std::filesystem::path& path);
// The same for text already in the platform's path form, without building a path
// (which splits it into components: a tenth of an unchanged rerun's own work).
std::string utf8_from_native(std::basic_string_view<std::filesystem::path::value_type> text);

}  // namespace tamsel
