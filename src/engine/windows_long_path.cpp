/*
 * Builds the extended-length text of a path from its prefix alone, after making the path absolute
 * and normal.
 */
#include "engine/windows_long_path.h"

namespace tamsel::platform {

std::wstring extended_length_path(const std::filesystem::path& path) {
    const std::wstring text = std::filesystem::absolute(path).make_preferred().lexically_normal().native();
    if (text.starts_with(LR"(\\?\)") || text.starts_with(LR"(\\.\)")) return text;
    // \\server\share\x loses its two leading backslashes and becomes \\?\UNC\server\share\x.
    if (text.starts_with(LR"(\\)")) return LR"(\\?\UNC\)" + text.substr(2);
    return LR"(\\?\)" + text;
}

}  // namespace tamsel::platform
