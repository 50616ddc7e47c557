#include "app/system_clock.h"

namespace tamsel {

// The steady clock is CLOCK_MONOTONIC on Linux, which does not count suspended time.
std::chrono::steady_clock::time_point SystemClock::awake() const { return std::chrono::steady_clock::now(); }

}  // namespace tamsel
