#include "common/path_text.h"

namespace tamsel {

// POSIX paths are bytes; the project's text is UTF-8, so the bytes pass through unchanged.
std::filesystem::path path_from_utf8(std::string_view text) {
    std::u8string u8(text.begin(), text.end());
    return std::filesystem::path(u8);
}

std::string utf8_from_native(std::string_view text) { return std::string(text); }

}  // namespace tamsel
