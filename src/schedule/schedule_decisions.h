#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>

#include "schedule/plan_form.h"

namespace tamsel {

// The daily-time check at `now` (the caller has already checked that the plan is on).
// Returns the daily trigger key "{YYYY-MM-DD}@{HH:MM}" to fire, or nothing.
// Throws ValueError("固定时刻配置无效：{m}") when an enabled slot is invalid on a selected weekday.
std::optional<std::string> due_daily_key(const PlanForm& plan, std::chrono::system_clock::time_point now,
                                         const std::set<std::string>& fired_keys);

// The fixed-interval check's decision, given the current baseline.
enum class IntervalDecision {
    Off,            // interval switched off: nothing happens
    StartCount,     // no baseline yet: set it to now, do not fire
    Wait,           // not due (or a worker is alive): nothing happens
    Fire,           // set the baseline to now and request the run
};
// Throws ValueError("固定间隔配置无效：{m}") when the interval text is rejected, 00:00:00 included.
IntervalDecision interval_decision(const PlanForm& plan, std::optional<double> baseline,
                                   double now_seconds, bool worker_alive);

}  // namespace tamsel
