/*
 * Makes the two per-check firing decisions for a plan that is on. due_daily_key matches the
 * current local minute against the enabled slot times on a selected weekday and returns a
 * date@minute key only if that key is not already in fired_keys, so one minute can fire once
 * however often it is checked. interval_decision maps the interval state to an action and leaves
 * baseline changes to the caller. Both rethrow validation failures prefixed with the complaint
 * heads that refreshed_skip_reason recognizes.
 */
#include "schedule/schedule_decisions.h"

#include <algorithm>
#include <vector>

#include "common/local_time.h"
#include "common/value_error.h"
#include "schedule/local_calendar.h"
#include "schedule/plan_texts.h"
#include "schedule/time_texts.h"

namespace tamsel {

using schedule_detail::local_tm_of;
using schedule_detail::monday_based_weekday;

namespace {

// The enabled slots' normal forms in slot order; the first invalid one refuses the whole check.
std::vector<std::string> active_times(const PlanForm& plan) {
    std::vector<std::string> times;
    for (std::size_t slot = 0; slot < plan.times.size(); ++slot) {
        if (!plan.time_enables[slot]) continue;
        try {
            times.push_back(validate_time_text(plan.times[slot]));
        } catch (const ValueError& error) {
            throw ValueError(std::string(DAILY_COMPLAINT) + error.what());
        }
    }
    return times;
}

}  // namespace

std::optional<std::string> due_daily_key(const PlanForm& plan, std::chrono::system_clock::time_point now,
                                         const std::set<std::string>& fired_keys) {
    const auto local = local_tm_of(now);
    // An unselected weekday returns before any slot is validated, so invalid slots throw only on
    // selected days.
    if (!local || !plan.days[static_cast<std::size_t>(monday_based_weekday(*local))]) return std::nullopt;
    const auto times = active_times(plan);
    const std::string minute = format_tm(*local, "%H:%M");
    // The normal form is zero-padded like %H:%M, so a slot typed as 8:5 matches the minute 08:05.
    if (std::find(times.begin(), times.end(), minute) == times.end()) return std::nullopt;
    // The date is part of the key, so the same slot fires again on the next selected day.
    std::string key = format_tm(*local, "%Y-%m-%d") + "@" + minute;
    if (fired_keys.count(key) != 0) return std::nullopt;
    return key;
}

IntervalDecision interval_decision(const PlanForm& plan, std::optional<double> baseline, double now_seconds,
                                   bool worker_alive) {
    if (!plan.interval_enabled) return IntervalDecision::Off;
    std::int64_t interval = 0;
    try {
        interval = hhmmss_to_seconds(validate_interval_text(plan.interval_text));
    } catch (const ValueError& error) {
        throw ValueError(std::string(INTERVAL_COMPLAINT) + error.what());
    }
    // Validation comes first, so an invalid interval throws even before a baseline exists.
    if (!baseline) return IntervalDecision::StartCount;
    // A live worker holds off firing whatever the elapsed time.
    if (worker_alive) return IntervalDecision::Wait;
    // Example: baseline 1000.0, interval 1800 and now 2799.9 waits; now 2800.0 fires.
    if (now_seconds - *baseline < static_cast<double>(interval)) return IntervalDecision::Wait;
    return IntervalDecision::Fire;
}

}  // namespace tamsel
