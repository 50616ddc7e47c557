/*
 * Parses and normalizes the plan's typed time texts. Each parser trims the text, splits it into
 * colon fields read as decimal digits of any script, and range-checks them. It then returns a
 * zero-padded normal form or throws ValueError quoting the trimmed text. Durations pass through
 * whole seconds, so any hour count formats back with all its digits.
 */
#include "schedule/time_texts.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "common/value_error.h"
#include "schedule/field_reading.h"

namespace tamsel {

using schedule_detail::read_field;
using schedule_detail::split_at_colons;
using schedule_detail::trim_text;

namespace {

// The fields of a colon-separated text; nothing unless there are exactly `count` readable fields.
std::optional<std::vector<std::int64_t>> read_fields(std::u32string_view text, std::size_t count) {
    const auto pieces = split_at_colons(text);
    // The count must match exactly: 08:00:00 is refused as a time, and 08:00 is refused as a
    // duration.
    if (pieces.size() != count) return std::nullopt;
    std::vector<std::int64_t> values;
    for (const auto piece : pieces) {
        const auto value = read_field(piece);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

std::optional<std::int64_t> duration_seconds(std::u32string_view text) {
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const auto fields = read_fields(text, 3);
    if (!fields) return std::nullopt;
    const std::int64_t hours = (*fields)[0], minutes = (*fields)[1], seconds = (*fields)[2];
    if (hours < 0 || minutes < 0 || seconds < 0 || minutes > 59 || seconds > 59) return std::nullopt;
    // Overflow guard: hours × 3600 plus the rest must stay within int64; minutes and seconds are
    // already at most 59, so the subtraction cannot go negative.
    if (hours > (max - minutes * 60 - seconds) / 3600) return std::nullopt;
    return hours * 3600 + minutes * 60 + seconds;
}

// Pads only up to two digits: 5 gives 05, while 123 stays 123.
std::string two_digits_at_least(std::int64_t value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

// Example: 3725 gives 01:02:05, and 90000 gives 25:00:00.
std::string format_duration(std::int64_t whole) {
    return two_digits_at_least(whole / 3600) + ":" + two_digits_at_least(whole % 3600 / 60) + ":" +
           two_digits_at_least(whole % 60);
}

}  // namespace

std::int64_t hhmmss_to_seconds(std::string_view text) {
    const auto trimmed = trim_text(text);
    const auto seconds = duration_seconds(trimmed.code_points);
    if (!seconds) throw ValueError("间隔格式无效：" + trimmed.quoted + "，请使用 HH:MM:SS");
    return *seconds;
}

std::string seconds_to_hhmmss(double total_seconds) {
    // NaN and negatives give zero; values from 2^63 on keep the largest duration.
    constexpr double first_out_of_range = 9223372036854775808.0;
    // 2^63 is the first double that doesn't fit int64, so the cast below stays in range.
    if (total_seconds >= first_out_of_range) return format_duration(std::numeric_limits<std::int64_t>::max());
    if (!(total_seconds > 0)) return format_duration(0);
    return format_duration(static_cast<std::int64_t>(std::trunc(total_seconds)));
}

std::string validate_time_text(std::string_view text) {
    const auto trimmed = trim_text(text);
    const auto fields = read_fields(trimmed.code_points, 2);
    if (!fields || (*fields)[0] < 0 || (*fields)[0] > 23 || (*fields)[1] < 0 || (*fields)[1] > 59) {
        throw ValueError("时间格式无效：" + trimmed.quoted + "，请使用 HH:MM");
    }
    // Example: 8:5 becomes 08:05.
    return two_digits_at_least((*fields)[0]) + ":" + two_digits_at_least((*fields)[1]);
}

std::string validate_interval_text(std::string_view text) {
    const std::int64_t seconds = hhmmss_to_seconds(text);
    // Zero is refused here and not in hhmmss_to_seconds, so a delay may be 00:00:00.
    if (seconds == 0) throw ValueError("备份间隔必须大于 00:00:00。");
    return format_duration(seconds);
}

std::string validate_delay_text(std::string_view text) {
    return format_duration(hhmmss_to_seconds(text));
}

// A single field with no colons, required to be positive, and returned as plain decimal through
// to_string.
std::string validate_check_interval_text(std::string_view text) {
    const auto trimmed = trim_text(text);
    const auto value = read_field(trimmed.code_points);
    if (!value) throw ValueError("检查间隔无效：" + trimmed.quoted + "，请填写正整数秒数。");
    if (*value <= 0) throw ValueError("检查间隔必须大于 0 秒。");
    return std::to_string(*value);
}

}  // namespace tamsel
