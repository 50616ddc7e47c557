// Unicode reading through the Win32 character tables, so the Windows build needs no ICU.
#include <windows.h>

#include <string>

#include "schedule/unicode_text.h"

namespace tamsel::schedule_detail {

namespace {

// Unicode scalar values are those up to U+10FFFF outside the surrogate range; only these can be
// written as UTF-16.
bool is_scalar(char32_t code_point) {
    return code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF);
}

// Example: U+1F600 has offset 0xF600, giving the pair D83D DE00.
std::wstring utf16_of(char32_t code_point) {
    if (code_point < 0x10000) return std::wstring(1, static_cast<wchar_t>(code_point));
    const char32_t offset = code_point - 0x10000;
    return {static_cast<wchar_t>(0xD800 + (offset >> 10)), static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
}

bool is_high_surrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Gives the CT_CTYPE1 flags reported for the first UTF-16 unit of the code point, or 0 for a
// non-scalar or a failed call, which callers read as no flags.
WORD ctype1_of(char32_t code_point) {
    if (!is_scalar(code_point)) return 0;
    const std::wstring units = utf16_of(code_point);
    WORD types[2] = {0, 0};
    if (!GetStringTypeW(CT_CTYPE1, units.c_str(), static_cast<int>(units.size()), types)) return 0;
    return types[0];
}

}  // namespace

// Without MB_ERR_INVALID_CHARS every ill-formed sequence comes back as U+FFFD.
std::u32string decode_utf8(std::string_view text) {
    // Returned early because MultiByteToWideChar treats a zero input length as failure.
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures the UTF-16 length; the second fills the buffer of that size.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring units(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, units.data(), length);
    std::u32string code_points;
    code_points.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const wchar_t unit = units[i];
        // Only a well-formed high-low pair is combined; any lone unit is passed through as its own
        // value.
        if (is_high_surrogate(unit) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            code_points.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                  (static_cast<char32_t>(units[++i]) - 0xDC00));
        } else {
            code_points.push_back(static_cast<char32_t>(unit));
        }
    }
    return code_points;
}

std::string encode_utf8(std::u32string_view code_points) {
    std::wstring units;
    units.reserve(code_points.size());
    // Non-scalars become U+FFFD first, so the wide string handed to the conversion is well-formed.
    for (const char32_t code_point : code_points) units += utf16_of(is_scalar(code_point) ? code_point : 0xFFFD);
    if (units.empty()) return {};
    const int size = static_cast<int>(units.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, units.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, units.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

// Either flag counts as white space; a code point with neither is not white space.
bool is_white_space(char32_t code_point) { return (ctype1_of(code_point) & (C1_SPACE | C1_BLANK)) != 0; }

// FoldStringW maps a digit of any script to its ASCII digit; C1_DIGIT keeps out the
// superscripts and circled numbers that folding would also turn into digits.
int decimal_digit_value(char32_t code_point) {
    if ((ctype1_of(code_point) & C1_DIGIT) == 0) return -1;
    const std::wstring units = utf16_of(code_point);
    wchar_t folded[4] = {};
    const int length = FoldStringW(MAP_FOLDDIGITS, units.c_str(), static_cast<int>(units.size()), folded, 4);
    // Anything other than exactly one ASCII digit after folding is refused.
    if (length != 1 || folded[0] < L'0' || folded[0] > L'9') return -1;
    return folded[0] - L'0';
}

}  // namespace tamsel::schedule_detail
