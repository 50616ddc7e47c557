#include <windows.h>

#include "app/system_clock.h"

namespace tamsel {

// The interrupt time without the time spent asleep or hibernating, in 100 ns units.
std::chrono::steady_clock::time_point SystemClock::awake() const {
    ULONGLONG units = 0;
    QueryUnbiasedInterruptTime(&units);
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(units * 100)));
}

}  // namespace tamsel
