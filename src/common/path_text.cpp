/*
 * Converts between UTF-8 text and std::filesystem::path by copying the bytes, unchanged, through a
 * std::u8string.
 */
#include "path_text.h"

namespace tamsel {

std::filesystem::path path_from_utf8(std::string_view text) {
    std::u8string u8(text.begin(), text.end());
    return std::filesystem::path(u8);
}

std::string utf8_from_path(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace tamsel
