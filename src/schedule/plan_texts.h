#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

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

// The plan check's complaints about a plan field, "{DAILY_COMPLAINT}{message}" and "{INTERVAL_COMPLAINT}{message}".
inline constexpr std::string_view DAILY_COMPLAINT = "固定时刻配置无效：";
inline constexpr std::string_view INTERVAL_COMPLAINT = "固定间隔配置无效：";

// The skip reason after a refresh: a complaint about a plan field gives way to "无" once the form no
// longer earns it (the plan or the interval switched off, or the field accepted); any other reason stays.
std::string refreshed_skip_reason(const PlanForm& plan, const std::string& reason);

}  // namespace tamsel
