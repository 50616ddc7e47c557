#pragma once

#include <chrono>
#include <ctime>
#include <optional>

namespace tamsel::schedule_detail {

// Local date and time of a moment in seconds since the epoch (process time zone); nothing when the
// moment lies beyond the calendar's range.
std::optional<std::tm> local_tm_of(double epoch_seconds);
std::optional<std::tm> local_tm_of(std::chrono::system_clock::time_point moment);

// The local calendar day `day_offset` days after `day`, at noon (so a daylight-saving shift can't move the date).
std::tm local_day_after(const std::tm& day, int day_offset);

// Seconds since the epoch of a local date and time, or nothing when it can't be formed.
std::optional<std::time_t> local_moment(std::tm local);

// 0 = Monday … 6 = Sunday.
int monday_based_weekday(const std::tm& local);

}  // namespace tamsel::schedule_detail
