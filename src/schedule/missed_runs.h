#pragma once

#include <chrono>
#include <optional>

#include "schedule/plan_form.h"

namespace tamsel {

// Whether the plan missed a run between the last run start and `now` (a computer that was off
// or asleep): a daily slot on a selected weekday that lies after the last start and before now,
// or an interval that has passed since the last start. Without a last start nothing counts as
// missed; invalid plan texts miss nothing. The caller checks that the plan is on.
bool plan_missed_a_run(const PlanForm& plan, std::optional<std::chrono::system_clock::time_point> last_run_start,
                       std::chrono::system_clock::time_point now);

// Whether the time between two plan checks shows the computer slept: the wall clock moved more
// than the monotonic clock (which stops in sleep) by over 2 × the check interval + 60 s.
bool looks_like_a_resume(std::chrono::system_clock::duration wall_elapsed,
                         std::chrono::steady_clock::duration awake_elapsed, std::chrono::seconds check_interval);

}  // namespace tamsel
