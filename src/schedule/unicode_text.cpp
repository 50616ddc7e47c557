/*
 * ICU implementation of the text helpers: UTF-8 is decoded one sequence at a time into code points
 * and encoded back, and white space and digit values come from ICU character properties.
 */
#include "schedule/unicode_text.h"

#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tamsel::schedule_detail {

std::u32string decode_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    std::u32string code_points;
    code_points.reserve(text.size());
    std::int64_t index = 0;
    while (index < length) {
        UChar32 code_point = 0;
        // The macro advances index past each sequence and yields U+FFFD for ill-formed bytes, so
        // the loop always makes progress.
        U8_NEXT_OR_FFFD(bytes, index, length, code_point);
        code_points.push_back(static_cast<char32_t>(code_point));
    }
    return code_points;
}

std::string encode_utf8(std::u32string_view code_points) {
    std::string text;
    text.reserve(code_points.size());
    for (const char32_t code_point : code_points) {
        std::uint8_t buffer[U8_MAX_LENGTH];
        std::int32_t length = 0;
        const auto scalar = static_cast<UChar32>(code_point);
        // Surrogates, noncharacters and values above U+10FFFF become U+FFFD before the unchecked
        // append, which would otherwise write ill-formed UTF-8.
        U8_APPEND_UNSAFE(buffer, length, U_IS_UNICODE_CHAR(scalar) ? scalar : 0xFFFD);
        text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return text;
}

bool is_white_space(char32_t code_point) { return u_isUWhiteSpace(static_cast<UChar32>(code_point)) != 0; }

// u_charDigitValue gives -1 for code points without a decimal digit value.
int decimal_digit_value(char32_t code_point) {
    return static_cast<int>(u_charDigitValue(static_cast<UChar32>(code_point)));
}

}  // namespace tamsel::schedule_detail
