#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel {

// Duration "H:M:S" to whole seconds; refusal: "间隔格式无效：{text}，请使用 HH:MM:SS".
std::int64_t hhmmss_to_seconds(std::string_view text);

// Whole seconds (fraction cut, negatives raised to zero) to "HH:MM:SS"; hours keep all digits.
std::string seconds_to_hhmmss(double total_seconds);

// The four validators; each returns the normal form or throws tamsel::ValueError with its message.
std::string validate_time_text(std::string_view text);
std::string validate_interval_text(std::string_view text);
std::string validate_delay_text(std::string_view text);
std::string validate_check_interval_text(std::string_view text);

}  // namespace tamsel
