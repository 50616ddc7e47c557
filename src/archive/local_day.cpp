/*
 * Converts between local-time text ("YYYY-MM-DD", "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS") and
 * epoch milliseconds in the process time zone. Parsing runs in two stages: read_fields checks the
 * layout and the digits, then local_ms runs mktime and rejects any time that mktime had to move.
 * Formatting rounds down to whole seconds and goes through to_local_tm. local_day_start_ms does no
 * checking and lets mktime normalise the date, so days_later can cross the end of a month.
 */
#include "archive/local_day.h"

#include <charconv>
#include <ctime>
#include <optional>

#include "common/local_time.h"
#include "common/value_error.h"

namespace tamsel::archive {

namespace {

struct LocalFields {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// A number of exactly `width` digits at `at`.
std::optional<int> digits_at(std::string_view text, std::size_t at, std::size_t width) {
    // This bounds check keeps from_chars from reading past the view.
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    const char* first = text.data() + at;
    const auto [stop, error] = std::from_chars(first, first + width, value);
    // from_chars accepts a leading minus for int, so signs are refused here. With the stop check,
    // exactly `width` digits are required: "2024" gives 2024, while "20a4" gives nothing.
    if (error != std::errc() || stop != first + width || *first == '-' || *first == '+') return std::nullopt;
    return value;
}

std::optional<LocalFields> read_fields(std::string_view text) {
    // Only lengths 16 and 19 pass. The separators are checked before any digit, so
    // "2024-05-01T09:30" fails at index 10.
    const bool with_seconds = text.size() == 19;
    if (text.size() != 16 && !with_seconds) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return std::nullopt;
    if (with_seconds && text[16] != ':') return std::nullopt;
    const auto year = digits_at(text, 0, 4), month = digits_at(text, 5, 2), day = digits_at(text, 8, 2);
    const auto hour = digits_at(text, 11, 2), minute = digits_at(text, 14, 2);
    // Without seconds the second is 0, so "2024-05-01 09:30" means 09:30:00.
    const auto second = with_seconds ? digits_at(text, 17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return LocalFields{*year, *month, *day, *hour, *minute, *second};
}

// mktime of the fields; nothing when the fields name no local time (it would move them).
std::optional<std::int64_t> local_ms(const LocalFields& fields) {
    std::tm tm{};
    tm.tm_year = fields.year - 1900;
    tm.tm_mon = fields.month - 1;
    tm.tm_mday = fields.day;
    tm.tm_hour = fields.hour;
    tm.tm_min = fields.minute;
    tm.tm_sec = fields.second;
    // A value of -1 lets mktime decide whether daylight saving time applies.
    tm.tm_isdst = -1;
    // mktime normalises its argument, so it gets a copy that is then compared with the fields. For
    // example, 2024-02-30 comes back as March 1, so its day differs and the result is nothing.
    std::tm normalised = tm;
    const std::time_t seconds = std::mktime(&normalised);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    if (normalised.tm_year != tm.tm_year || normalised.tm_mon != tm.tm_mon || normalised.tm_mday != tm.tm_mday ||
        normalised.tm_hour != tm.tm_hour || normalised.tm_min != tm.tm_min || normalised.tm_sec != tm.tm_sec) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds) * 1000;
}

std::string format_ms(std::int64_t t_ms, const char* pattern) {
    // Whole seconds toward the past, so 00:00:00.5 stays on its own day.
    const std::int64_t seconds = t_ms >= 0 ? t_ms / 1000 : -((-t_ms + 999) / 1000);
    const std::optional<std::tm> local = to_local_tm(static_cast<std::time_t>(seconds));
    // A moment that to_local_tm can't convert gives an empty string.
    return local ? format_tm(*local, pattern) : std::string();
}

}  // namespace

std::int64_t local_day_start_ms(std::string_view day, int days_later) {
    std::tm tm{};
    // A malformed part of `day` falls back to 1970, January or day 1 instead of failing.
    tm.tm_year = digits_at(day, 0, 4).value_or(1970) - 1900;
    tm.tm_mon = digits_at(day, 5, 2).value_or(1) - 1;
    // days_later is added to the day of the month and mktime carries it over, so "2024-01-31" with
    // 1 gives February 1.
    tm.tm_mday = digits_at(day, 8, 2).value_or(1) + days_later;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
}

std::int64_t parse_local_time_text(std::string_view text) {
    const std::optional<LocalFields> fields = read_fields(text);
    const std::optional<std::int64_t> t_ms = fields ? local_ms(*fields) : std::nullopt;
    if (!t_ms) {
        // The message names both accepted forms.
        throw ValueError("无法识别的时间：" + std::string(text) + "（格式为 YYYY-MM-DD HH:MM 或 YYYY-MM-DD HH:MM:SS）");
    }
    return *t_ms;
}

std::string local_time_text(std::int64_t t_ms) { return format_ms(t_ms, "%Y-%m-%d %H:%M:%S"); }

std::string local_day_text(std::int64_t t_ms) { return format_ms(t_ms, "%Y-%m-%d"); }

}  // namespace tamsel::archive
