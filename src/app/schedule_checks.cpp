/*
 * Runs the periodic schedule loop and keeps the plan display current. Each tick checks missed
 * runs, then the daily times and the interval plan when the schedule is on, refreshes the summary
 * and tray health, and re-arms itself. The next tick waits the validated check interval, or
 * REJECTED_CHECK_INTERVAL_MS when that field is refused. Edits to plan fields are debounced into
 * one summary refresh PLAN_REFRESH_MS after the last change.
 */
#include "app/app.h"

#include <limits>

#include "common/local_time.h"
#include "common/value_error.h"
#include "schedule/plan_texts.h"
#include "schedule/schedule_decisions.h"

namespace tamsel {

namespace {
constexpr int REJECTED_CHECK_INTERVAL_MS = 3000;
constexpr int PLAN_REFRESH_MS = 500;

// The pause before the next tick; timers take int milliseconds, so a huge check interval waits the longest they can.
int tick_pause_ms(const std::string& normalised_seconds) {
    try {
        const long long seconds = std::stoll(normalised_seconds);
        // The comparison is made before multiplying, so seconds*1000 cannot overflow. With a
        // 32-bit int, 3000000 seconds is over 2147483 and so waits the int maximum.
        if (seconds > std::numeric_limits<int>::max() / 1000) return std::numeric_limits<int>::max();
        return static_cast<int>(seconds * 1000);
    } catch (const std::out_of_range&) {
        return std::numeric_limits<int>::max();
    }
}
}  // namespace

void App::_schedule_tick() {
    _check_missed_runs();
    _check_schedule();
    int pause = REJECTED_CHECK_INTERVAL_MS;
    try {
        // A refused check-interval text keeps the fixed pause, so the loop never stops.
        pause = tick_pause_ms(_validate_check_interval_text(check_interval_var.get()));
    } catch (const ValueError&) {
    }
    _refresh_plan_summary();
    _refresh_tray_health();
    // Re-armed after the refreshes, so each pause is measured from the end of this tick's work.
    loop_.after(pause, [this] { _schedule_tick(); });
}

void App::_check_schedule() {
    // With the schedule off, only the next-run line changes; neither daily times nor the interval
    // plan are checked.
    if (!enable_sched_var.get()) {
        next_run_var.set("未启用自动计划");
        return;
    }
    _check_daily_times();
    _check_interval_plan();
}

void App::_check_daily_times() {
    std::optional<std::string> key;
    try {
        key = due_daily_key(plan_form(), clock_.now(), _scheduled_today);
    } catch (const ValueError& error) {
        _set_skip_reason(error.what());
        return;
    }
    if (!key) return;
    // Recorded before the request: the time counts as used today even when its run is skipped.
    _scheduled_today.insert(*key);
    start_backup_scheduled("daily_time");
}

void App::_check_interval_plan() {
    const double now = epoch_seconds(clock_.now());
    IntervalDecision decision;
    try {
        decision = interval_decision(plan_form(), _last_interval_trigger_ts, now, run_in_progress());
    } catch (const ValueError& error) {
        _set_skip_reason(error.what());
        return;
    }
    // StartCount only sets the reference time, so the first interval is counted from now without a
    // run. Fire resets the reference and starts a run.
    if (decision == IntervalDecision::StartCount) {
        _last_interval_trigger_ts = now;
    } else if (decision == IntervalDecision::Fire) {
        _last_interval_trigger_ts = now;
        start_backup_scheduled("interval");
    }
}

void App::_refresh_plan_summary() {
    const PlanForm plan = plan_form();
    plan_summary_var.set(plan_summary_text(plan));
    next_run_var.set(_calculate_next_run_text());
    last_skip_reason_var.set(refreshed_skip_reason(plan, last_skip_reason_var.get()));
}

// An edit shows in the plan lines once typing pauses, not only at the next tick.
void App::watch_plan_fields() {
    // Every plan field feeds the same debounced refresh.
    const auto edited = [this](const auto&) { _schedule_plan_refresh(); };
    enable_sched_var.subscribe(edited);
    for (auto& day : day_vars) day.subscribe(edited);
    for (auto& slot : time_enable_vars) slot.subscribe(edited);
    for (auto& time : time_vars) time.subscribe(edited);
    enable_interval_var.subscribe(edited);
    interval_var.subscribe(edited);
    enable_delay_var.subscribe(edited);
    delay_var.subscribe(edited);
    // A second subscription records when the plan was switched on; switching it off leaves the
    // recorded moment as it was.
    enable_sched_var.subscribe([this](bool on) {
        if (on) plan_switched_on_ = clock_.now();
    });
}

void App::_schedule_plan_refresh() {
    // Cancelling the waiting timer restarts the wait, so keystrokes 100 ms apart refresh once, 500
    // ms after the last one.
    if (plan_refresh_timer_) loop_.cancel(*plan_refresh_timer_);
    plan_refresh_timer_ = loop_.after(PLAN_REFRESH_MS, [this] {
        // Cleared first, so a later edit does not try to cancel a timer that has already fired.
        plan_refresh_timer_.reset();
        _refresh_plan_summary();
    });
}

std::string App::_calculate_next_run_text() const {
    std::optional<std::string> pending_source_text;
    // The pending source is named only while a delayed trigger is waiting and its source is
    // non-empty.
    if (_pending_trigger_after_id && _pending_trigger_source && !_pending_trigger_source->empty()) {
        pending_source_text = _trigger_source_text(*_pending_trigger_source);
    }
    return next_run_text(plan_form(), _last_interval_trigger_ts, pending_source_text, clock_.now());
}

PlanForm App::plan_form() const { return settings_form().plan; }

}  // namespace tamsel
