#pragma once

#include <filesystem>
#include <string>

namespace tamsel {

// The program's icon in the desktop's icon theme, as installed.
inline constexpr const char* ICON_THEME_NAME = "tamsel-backup";

// The Icon value of a desktop entry for `executable`: the theme name, or, for a program run from its
// build tree (<build>/bin beside <build>/CMakeCache.txt), the absolute path of the icon drawn there,
// since no icon theme looks into a build tree.
std::string desktop_icon_value(const std::filesystem::path& executable);

}  // namespace tamsel
