#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsel::archive {

// Local times of the process time zone, as epoch milliseconds (UTC).

// The local midnight that starts `day` ("YYYY-MM-DD"), or the one `days_later` days on.
std::int64_t local_day_start_ms(std::string_view day, int days_later = 0);

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS" as a local time. Throws tamsel::ValueError with a
// finished message for any other text or a time that does not exist (2024-02-30).
std::int64_t parse_local_time_text(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DD" of a moment.
std::string local_time_text(std::int64_t t_ms);
std::string local_day_text(std::int64_t t_ms);

}  // namespace tamsel::archive
