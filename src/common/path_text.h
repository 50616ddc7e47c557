#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tamsel {

// Path text is UTF-8 at every boundary; these are the only crossings between that text
// and std::filesystem::path. path_text_posix.cpp and path_text_windows.cpp implement them;
// CMake builds the one that fits.
std::filesystem::path path_from_utf8(std::string_view text);
// Text already in the platform's path form as UTF-8, without building a path (which
// splits it into components: a tenth of an unchanged rerun's own work).
std::string utf8_from_native(std::basic_string_view<std::filesystem::path::value_type> text);
inline std::string utf8_from_path(const std::filesystem::path& path) { return utf8_from_native(path.native()); }

}  // namespace tamsel
