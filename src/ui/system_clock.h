#pragma once

#include "app/ports.h"

namespace tamsel {

class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    // The steady clock is CLOCK_MONOTONIC on Linux, which does not count suspended time.
    std::chrono::steady_clock::time_point awake() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace tamsel
