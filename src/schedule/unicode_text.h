#pragma once

#include <string>
#include <string_view>

namespace tamsel::schedule_detail {

// The only place that knows how typed text maps to Unicode characters: unicode_text.cpp
// through ICU, unicode_text_win32.cpp through Win32, as CMake picks.

// UTF-8 to code points; every ill-formed sequence becomes U+FFFD, so nothing typed can break a reader.
std::u32string decode_utf8(std::string_view text);

std::string encode_utf8(std::u32string_view code_points);

// Unicode White_Space: ASCII blanks, no-break spaces, the ideographic space U+3000 and the like.
bool is_white_space(char32_t code_point);

// The value 0 to 9 of a decimal digit of any script (full-width digits included), or -1.
int decimal_digit_value(char32_t code_point);

}  // namespace tamsel::schedule_detail
