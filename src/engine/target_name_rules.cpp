/*
 * Checks UTF-8 names and relative paths against the Windows name rules, and maps a target's own
 * refusal codes to finished texts. A name is walked one code point at a time while its UTF-16
 * units are counted, so a code point above U+FFFF counts as two. A path is refused as soon as any
 * one of its components is refused.
 */
#include "engine/target_name_rules.h"

#include "common/path_text.h"
#include "common/utf8_code_points.h"

namespace tamsel {

namespace {

constexpr std::size_t LONGEST_NAME_UNITS = 255;

// Control characters below 0x20 and the listed ASCII marks are refused wherever they appear in a
// name.
bool forbidden_character(char32_t c) {
    static constexpr std::u32string_view FORBIDDEN = U"\\:*?\"<>|";
    return c < 0x20 || FORBIDDEN.find(c) != std::u32string_view::npos;
}

}  // namespace

bool windows_refuses_name(std::string_view utf8) {
    if (utf8.empty()) return false;
    // A trailing dot or blank is a single byte in UTF-8, so the last byte can be tested without
    // decoding the name.
    if (utf8.back() == '.' || utf8.back() == ' ') return true;
    std::size_t units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto found = code_point_at(utf8, at);
        if (!found) return true;  // no UTF-16 form at all
        if (forbidden_character(found->first)) return true;
        // For example, 127 code points above U+FFFF count as 254 units and pass, while 128 of them
        // count as 256 and are refused.
        units += found->first > 0xFFFF ? 2 : 1;
        at += found->second;
    }
    return units > LONGEST_NAME_UNITS;
}

bool windows_refuses_path(const std::filesystem::path& rel) {
    for (const std::filesystem::path& component : rel) {
        if (windows_refuses_name(utf8_from_path(component))) return true;
    }
    return false;
}

// An invalid argument, an illegal byte sequence or a name that is too long means the name was
// refused, and a file that is too large means the FAT32 size limit. Any other code returns
// nullptr.
const char* text_of_target_refusal(const std::error_code& code) {
    if (code == std::errc::invalid_argument || code == std::errc::illegal_byte_sequence ||
        code == std::errc::filename_too_long) {
        return NAME_REFUSED_TEXT;
    }
    if (code == std::errc::file_too_large) return FAT32_SIZE_TEXT;
    return nullptr;
}

}  // namespace tamsel
