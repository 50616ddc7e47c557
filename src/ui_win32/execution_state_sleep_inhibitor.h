#pragma once

#include "app/ports.h"

namespace tamsel::win32 {

// Keeps the system awake while held, through the UI thread's execution state; the display may
// still turn off. Held and released on the UI thread only.
class ExecutionStateSleepInhibitor : public SleepInhibitor {
public:
    void hold(const std::string& why) override;
    void release() override;
};

}  // namespace tamsel::win32
