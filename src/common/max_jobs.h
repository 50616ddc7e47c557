#pragma once

namespace tamsel {

// The highest cap a user may set on the files one run works on at once.
inline constexpr int MAX_JOBS_CAP = 64;

}  // namespace tamsel
