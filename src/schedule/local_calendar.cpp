/*
 * Converts moments to local calendar fields and back through mktime, which normalizes out-of-range
 * fields and settles daylight saving itself.
 */
#include "schedule/local_calendar.h"

#include <cmath>

#include "common/local_time.h"

namespace tamsel::schedule_detail {

std::optional<std::tm> local_tm_of(double epoch_seconds) {
    // Beyond ±2^62 seconds no calendar year fits; the bound also keeps the conversion defined.
    constexpr double limit = 4611686018427387904.0;
    const double whole = std::floor(epoch_seconds);
    // The negated comparison also rejects NaN, which fails every comparison.
    if (!(whole > -limit && whole < limit)) return std::nullopt;
    return to_local_tm(static_cast<std::time_t>(whole));
}

std::optional<std::tm> local_tm_of(std::chrono::system_clock::time_point moment) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(moment);
    return to_local_tm(std::chrono::system_clock::to_time_t(whole));
}

std::tm local_day_after(const std::tm& day, int day_offset) {
    std::tm shifted = day;
    shifted.tm_mday += day_offset;
    // Noon stays inside the same day whatever daylight saving does to the hour. mktime carries an
    // overflowing day into the next month, so 31 January plus 1 gives 1 February.
    shifted.tm_hour = 12;
    shifted.tm_min = 0;
    shifted.tm_sec = 0;
    shifted.tm_isdst = -1;
    std::mktime(&shifted);
    return shifted;
}

std::optional<std::time_t> local_moment(std::tm local) {
    // -1 lets mktime decide whether daylight saving applies to that local time.
    local.tm_isdst = -1;
    const std::time_t moment = std::mktime(&local);
    if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
    return moment;
}

// Sunday (0) becomes 6 and Monday (1) becomes 0.
int monday_based_weekday(const std::tm& local) { return (local.tm_wday + 6) % 7; }

}  // namespace tamsel::schedule_detail
