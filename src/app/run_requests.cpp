/*
 * Turns the form into a run and drives its start and stop. _collect_config trims and checks the
 * two folders and validates the plan texts into RunParameters. start_backup_manual saves silently
 * and hands the values to _start_worker. _start_worker cancels any pending trigger and skips if a
 * run is active or the disk has vanished. Otherwise it opens the run record, builds the worker
 * request and resets the progress state before starting the worker. stop_backup cancels a waiting
 * delayed trigger first, and stops the worker only when no trigger is waiting.
 */
#include "app/app.h"

#include "schedule/white_space.h"
#include "common/local_time.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/path_helpers.h"
#include "schedule/time_texts.h"

namespace tamsel {

namespace {

bool folders_overlap(const std::string& a, const std::string& b) {
    const auto pa = path_from_utf8(a);
    const auto pb = path_from_utf8(b);
    // Testing both directions catches either folder inside the other, as well as the same folder
    // twice.
    return is_parent_or_same(pa, pb) || is_parent_or_same(pb, pa);
}

}  // namespace

RunParameters App::_collect_config() const {
    RunParameters params;
    params.src = trim_white_space(src_var.get());
    params.dst = trim_white_space(dst_var.get());
    if (params.src.empty() || params.dst.empty()) throw ValueError("请先选择源目录和备份根目录。");
    if (folders_overlap(params.src, params.dst)) throw ValueError("源目录与备份根目录不能互相包含。");
    params.compare_mode = compare_mode_var.get();
    params.mode = mode_var.get();
    for (std::size_t slot = 0; slot < params.daily_times.size(); ++slot) {
        params.daily_times[slot] = {time_enable_vars[slot].get(), _validate_time_text(time_vars[slot].get())};
    }
    if (enable_interval_var.get()) {
        params.interval = _validate_interval_text(interval_var.get());
    } else {
        // With the interval plan off, its text is not validated, only normalised by a round trip
        // through seconds. An empty field takes the PlanForm default.
        const std::string text = interval_var.get().empty() ? PlanForm{}.interval_text : interval_var.get();
        params.interval = seconds_to_hhmmss(static_cast<double>(hhmmss_to_seconds(text)));
    }
    params.delay = _validate_delay_text(delay_var.get());
    return params;
}

std::string App::_build_logfile_path(const std::string& backup_root) const {
    const std::string name = format_local_time(clock_.now(), "run_%Y%m%d.log");
    return utf8_from_path(path_from_utf8(backup_root) / "logs" / name);
}

// An empty text shows the "none" placeholder, so the field is never blank.
void App::_set_skip_reason(const std::string& text) { last_skip_reason_var.set(text.empty() ? "无" : text); }

void App::_set_current_step(const std::string& text) { current_step_var.set(text.empty() ? "暂无任务" : text); }

void App::_set_running_state(bool running) {
    start_enabled.set(!running);
    stop_enabled.set(running);
    if (running) {
        // A new run clears the previous skip reason.
        _set_skip_reason("无");
        return;
    }
    if (enable_sched_var.get()) {
        status_var.set("待机中（等待下一次自动执行）");
        _set_current_step("暂无任务，正在后台监控计划");
    } else {
        status_var.set("待机中");
        _set_current_step("暂无任务");
    }
    _refresh_plan_summary();
}

void App::start_backup_manual() {
    RunParameters params;
    try {
        params = _collect_config();
    } catch (const ValueError& error) {
        shell_.show_warning("提示", error.what());
        return;
    }
    // Saved silently, so a failed write neither shows a dialog nor stops the run.
    _save_config(false);
    _start_worker(params.src, params.dst, params.compare_mode, params.mode, false, "manual");
}

std::string App::_trigger_source_text(const std::string& trigger_source) {
    static const std::pair<const char*, const char*> table[] = {
        {"manual", "手动"},         {"daily_time", "固定时刻"}, {"interval", "固定间隔"},
        {"schedule", "自动计划"},   {"tray_now", "托盘立即执行"}, {"autostart", "开机自启"},
        {"makeup", "补做错过的计划"},
    };
    for (const auto& [key, text] : table) {
        if (trigger_source == key) return text;
    }
    // An unknown source is shown as its raw key.
    return trigger_source;
}

void App::_start_worker(const std::string& src, const std::string& dst, const std::string& compare_mode,
                        const std::string& mode, bool silent, const std::string& trigger_source) {
    // The pending trigger is cancelled even when this request is then skipped as a duplicate.
    _cancel_pending_trigger(false);
    if (run_in_progress()) {
        _set_skip_reason("当前已有任务在执行，本次触发已跳过");
        return;
    }
    // Counts are cleared before the disk check, so a refused run records none left over from the
    // previous run.
    run_stats_.reset();
    if (_refuse_unplugged_disk(dst, trigger_source)) return;
    run_record_ = new_run_record(trigger_source, dst);
    WorkerRequest request{src, dst, parse_run_options(mode, compare_mode), std::nullopt, cleanup_settings};
    request.options.trigger = trigger_source;
    request.options.max_jobs = max_jobs;
    // Only silent runs get a dated log file under the root's logs folder; other runs leave
    // log_file empty.
    if (silent) request.log_file = _build_logfile_path(dst);
    worker = worker_factory_(request, event_queue);
    current_run_id_ = worker->run_id();
    awaiting_finished_ = true;
    stopping_ = false;
    showing_file_bytes_ = false;
    phase_text_ = "正在准备任务";
    save_note_var.set("");
    progress_var.set(0);
    progress_detail_var.set("已处理 0 / 0");
    // The running state enables only the stop control; the status line set next then overwrites
    // nothing from it.
    _set_running_state(true);
    status_var.set("正在执行备份（来源：" + _trigger_source_text(trigger_source) + "）");
    _set_current_step(phase_text_);
    worker->start();
    if (sleep_inhibitor_) sleep_inhibitor_->hold("正在备份");
    _refresh_tray_health();
}

void App::stop_backup() {
    // A delayed trigger still waiting is cancelled instead, and the worker is not touched.
    if (_pending_trigger_after_id) {
        _cancel_pending_trigger(true);
        return;
    }
    // With no live worker there is nothing to stop, and the stop state is left unchanged.
    if (!worker_alive()) return;
    worker->stop();
    // The worker notices between blocks, so a big file may take a moment: say so, and offer no second stop.
    stopping_ = true;
    stop_enabled.set(false);
    _set_current_step("正在停止…");
}

}  // namespace tamsel
