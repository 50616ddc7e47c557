#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace tamsel {

// Broken-down local time in the process time zone.
std::tm to_local_tm(std::chrono::system_clock::time_point moment);

// strftime of the local time, e.g. "%Y-%m-%d %H:%M:%S".
std::string format_local_time(std::chrono::system_clock::time_point moment, const char* pattern);

// Wall-clock seconds since the epoch, with fraction.
double epoch_seconds(std::chrono::system_clock::time_point moment);

}  // namespace tamsel
