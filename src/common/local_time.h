#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace tamsel {

// The one crossing to the platform's local-time conversion: broken-down local time of
// `seconds` since the epoch in the process time zone; nothing when the platform can't
// convert it.
std::optional<std::tm> to_local_tm(std::time_t seconds);

// strftime of a broken-down time, e.g. "%Y-%m-%d %H:%M:%S".
std::string format_tm(const std::tm& local, const char* pattern);

// strftime of the local time of `moment`.
std::string format_local_time(std::chrono::system_clock::time_point moment, const char* pattern);

// Wall-clock seconds since the epoch, with fraction.
double epoch_seconds(std::chrono::system_clock::time_point moment);

}  // namespace tamsel
