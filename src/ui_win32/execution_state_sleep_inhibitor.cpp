/*
 * Sets the calling thread's execution state so the system stays awake while held, and clears that
 * requirement on release.
 */
#include "ui_win32/execution_state_sleep_inhibitor.h"

#include <windows.h>

namespace tamsel::win32 {

void ExecutionStateSleepInhibitor::hold(const std::string&) {
    SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

void ExecutionStateSleepInhibitor::release() { SetThreadExecutionState(ES_CONTINUOUS); }

}  // namespace tamsel::win32
