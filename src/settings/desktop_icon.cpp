/*
 * Chooses the Icon value for a desktop entry: the absolute path of the build tree's 64x64 icon
 * when both that icon and a CMakeCache.txt sit two levels above the executable, and the theme name
 * otherwise.
 */
#include "settings/desktop_icon.h"

#include <system_error>

#include "common/path_text.h"

namespace tamsel {

namespace fs = std::filesystem;

std::string desktop_icon_value(const fs::path& executable) {
    const fs::path build = executable.parent_path().parent_path();
    const fs::path icon =
        build / "share" / "icons" / "hicolor" / "64x64" / "apps" / (std::string(ICON_THEME_NAME) + ".png");
    std::error_code error;
    if (fs::is_regular_file(build / "CMakeCache.txt", error) && fs::is_regular_file(icon, error)) {
        return utf8_from_path(icon);
    }
    return ICON_THEME_NAME;
}

}  // namespace tamsel
