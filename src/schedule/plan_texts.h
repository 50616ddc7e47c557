#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "schedule/plan_form.h"

namespace tamsel {

// The plan summary line ("未启用自动计划" when the plan is off).
std::string plan_summary_text(const PlanForm& plan);

// The next-run line. `interval_baseline` is seconds since the epoch; `pending_source_text`
// is the display text of a pending delayed start's source, when one is pending.
// Local dates and times follow the process time zone.
std::string next_run_text(const PlanForm& plan, std::optional<double> interval_baseline,
                          const std::optional<std::string>& pending_source_text,
                          std::chrono::system_clock::time_point now);

}  // namespace tamsel
