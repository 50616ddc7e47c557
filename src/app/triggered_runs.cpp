/*
 * Starts backups from timers, the tray and other triggers, optionally after a delay. A delayed
 * start is one pending loop timer plus its trigger source. _schedule_delayed_start sets both,
 * _run_pending_trigger clears them before starting, and _cancel_pending_trigger clears them
 * without starting. At most one delayed start waits at a time.
 */
#include "app/app.h"

#include <algorithm>
#include <limits>

#include "common/value_error.h"
#include "schedule/time_texts.h"

namespace tamsel {

namespace {

// Manual and autostart runs begin at once even when the delay is enabled.
bool source_skips_delay(const std::string& source) { return source == "manual" || source == "autostart"; }

}  // namespace

void App::start_backup_scheduled(const std::string& trigger_source) {
    RunParameters params;
    try {
        params = _collect_config();
    } catch (const ValueError& error) {
        _set_skip_reason(std::string("自动备份读取配置失败：") + error.what());
        return;
    }
    if (enable_delay_var.get() && !source_skips_delay(trigger_source)) {
        const std::int64_t seconds = hhmmss_to_seconds(params.delay);
        // A delay of zero seconds starts immediately instead of going through a timer.
        if (seconds > 0) {
            _schedule_delayed_start(seconds, trigger_source);
            return;
        }
    }
    _start_worker(params.src, params.dst, params.compare_mode, params.mode, hidden_run_var.get(), trigger_source);
}

void App::_schedule_delayed_start(std::int64_t delay_seconds, const std::string& trigger_source) {
    if (run_in_progress()) {
        _set_skip_reason("当前已有任务在执行，新的定时触发已跳过");
        return;
    }
    if (_pending_trigger_after_id) {
        _set_skip_reason("已有一个待执行的延迟任务，新的触发已跳过");
        return;
    }
    _pending_trigger_source = trigger_source;
    status_var.set("等待延迟执行");
    _set_current_step("已触发，等待 " + seconds_to_hhmmss(static_cast<double>(delay_seconds)) + " 后开始");
    // Timers take int milliseconds; a longer delay waits the longest a timer can.
    const std::int64_t ms = std::min<std::int64_t>(delay_seconds * 1000, std::numeric_limits<int>::max());
    // For example, a delay of 3,000,000 s is 3,000,000,000 ms, which is above the int limit of
    // 2,147,483,647, so the timer fires after about 24.8 days.
    _pending_trigger_after_id = loop_.after(static_cast<int>(ms), [this] { _run_pending_trigger(); });
    // The stop control is offered while a delayed start waits: it cancels the start.
    stop_enabled.set(true);
}

void App::_run_pending_trigger() {
    // Clearing the id first lets a new trigger be scheduled again even if this start fails.
    _pending_trigger_after_id.reset();
    const std::string source = _pending_trigger_source.value_or("schedule");
    _pending_trigger_source.reset();
    stop_enabled.set(false);
    RunParameters params;
    try {
        // The configuration is read again, since it may have changed during the wait.
        params = _collect_config();
    } catch (const ValueError& error) {
        status_var.set("待机中");
        _set_skip_reason(std::string("延迟任务执行前校验失败：") + error.what());
        return;
    }
    _start_worker(params.src, params.dst, params.compare_mode, params.mode, hidden_run_var.get(), source);
}

void App::_cancel_pending_trigger(bool /*clear_log: the message log keeps nothing*/) {
    if (_pending_trigger_after_id) {
        try {
            loop_.cancel(*_pending_trigger_after_id);
        } catch (...) {
        }
        _pending_trigger_after_id.reset();
        _pending_trigger_source.reset();
        // A run that is already going keeps its stop control.
        if (!run_in_progress()) stop_enabled.set(false);
    }
    if (run_in_progress()) return;
    status_var.set(enable_sched_var.get() ? "待机中（等待下一次自动执行）" : "待机中");
    _refresh_plan_summary();
}

}  // namespace tamsel
