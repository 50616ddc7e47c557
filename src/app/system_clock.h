#pragma once

#include "app/ports.h"

namespace tamsel {

// The real wall clock, for every shell.
class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
    // A reading that does not count the time the computer sleeps (one file per system).
    std::chrono::steady_clock::time_point awake() const override;
};

}  // namespace tamsel
