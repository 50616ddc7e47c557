#include "app/app.h"

#include <optional>

#include "app/file_bytes_text.h"
#include "app/product.h"
#include "app/result_texts.h"
#include "archive/cleanup_hold.h"
#include "common/overloaded.h"
#include "schedule/time_texts.h"

namespace tamsel {

const std::string APP_TITLE = std::string(PRODUCT_NAME) + "  " + PUBLISHER_URL;

namespace {
constexpr int POLL_INTERVAL_MS = 150;
// The window's first size and the least it may shrink to, in pixels.
constexpr int WINDOW_WIDTH = 980;
constexpr int WINDOW_HEIGHT = 880;
constexpr int MIN_WINDOW_WIDTH = 840;
constexpr int MIN_WINDOW_HEIGHT = 620;
}

App::App(AppPorts ports)
    : event_queue(std::make_shared<EventQueue>()),
      clock_(ports.clock),
      loop_(ports.loop),
      shell_(ports.shell),
      tray_(ports.tray),
      login_start_(ports.login_start),
      args_(std::move(ports.args)),
      config_path_(std::move(ports.config_path)),
      worker_factory_(std::move(ports.worker_factory)),
      sleep_inhibitor_(ports.sleep_inhibitor) {
    shell_.configure_window(APP_TITLE, WINDOW_WIDTH, WINDOW_HEIGHT, MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    shell_.init_style();
    // The form fields already hold their defaults (member initialisers), so widgets bind to them here.
    shell_.build_ui(*this);
    _build_optional_tray();
    try {
        dnd_available = shell_.build_optional_dnd(*this);
    } catch (...) {
        dnd_available = false;
    }
    _startup_flags = _parse_startup_flags();
    _load_config();
    _load_run_history();
    watching_since_ = clock_.now();
    watch_plan_fields();
    watch_backup_disk();
    _refresh_plan_summary();
    _show_tray_icon_if_planned();
    _apply_startup_behavior();
    _poll_events();
    _schedule_tick();
}

// The window shows no log; a held archive cleanup is told in a balloon, never in a dialog,
// since the run may have been an automatic one.
void App::append_log(const std::string& text) {
    if (archive::is_hold_text(text)) send_balloon(text);
}

// Every event is applied in queue order, except that a run of "progress" events is applied
// as its last one: each on_progress overwrites the same two fields, so the window ends the
// same, and a pass at a million files no longer redraws the bar once per file. Log events
// change nothing on screen and do not break a run; any other kind first applies the
// progress held back.
void App::_poll_events() {
    std::optional<event::Progress> held;
    const auto apply_held = [&] {
        if (held) on_progress(held->current, held->total, held->rel_path);
        held.reset();
    };
    const Overloaded apply{
        [&](event::Log& log) { append_log(log.text); },
        [&](event::Progress& progress) {
            end_file_bytes();
            held = std::move(progress);
        },
        [&](event::Stats& stats) {
            apply_held();
            on_stats(stats.stats);
        },
        [&](event::Phase& phase) {
            apply_held();
            on_phase(phase.text);
        },
        [&](event::FileBytes& bytes) {
            apply_held();
            on_file_bytes(bytes);
        },
        [&](event::Finished& finished) {
            apply_held();
            on_finished(finished.ok, finished.end_line);
        },
    };
    while (auto event = event_queue->try_pop()) {
        // A previous run's late events must not touch the current run's window state.
        if (event->run_id != current_run_id_) continue;
        std::visit(apply, event->payload);
    }
    apply_held();
    loop_.after(POLL_INTERVAL_MS, [this] { _poll_events(); });
}

void App::on_progress(std::int64_t current, std::int64_t total, const std::string& rel_path) {
    const int percent = total != 0 ? static_cast<int>(static_cast<double>(current) * 100.0 / static_cast<double>(total)) : 0;
    progress_var.set(percent);
    std::string detail = "已处理 " + std::to_string(current) + " / " + std::to_string(total);
    if (!rel_path.empty()) detail += "｜当前文件：" + rel_path;
    progress_detail_var.set(detail);
}

void App::on_stats(const BackupStats& stat) {
    run_stats_ = stat;
    last_result_var.set(stats_result_text(stat));
    if (!tray_.balloons_replace()) send_balloon(stats_balloon_text(stat));
}

// A run that did not complete shows what ended it, also over statistics sent before the end; a
// completed run without statistics (an empty source) shows its end line too.
void App::on_finished(bool ok, const std::string& end_line) {
    awaiting_finished_ = false;
    if (sleep_inhibitor_) sleep_inhibitor_->release();
    stopping_ = false;
    _set_running_state(false);
    if (!end_line.empty() && (!ok || !run_stats_)) {
        last_result_var.set(end_line);
    } else if (last_result_var.get() == "暂无") {
        last_result_var.set(ok ? "任务结束，但本次没有可汇总结果" : "任务未完成，请查看日志");
    }
    _record_run(ok, end_line);
    backup_disk_line_->refresh();
    if (!ok && run_record_.trigger != "manual") {
        send_balloon("❌ 自动备份未完成：" + end_line);
        return;
    }
    send_balloon(tray_.balloons_replace() ? combined_end_balloon_text(ok, end_line, run_stats_)
                                          : std::string("自动备份已完成") + (ok ? "✅" : "⚠️"));
}

// Once a stop is asked for, "正在停止…" stays until the run's end.
void App::on_phase(const std::string& text) {
    phase_text_ = text;
    showing_file_bytes_ = false;
    if (!stopping_) _set_current_step(text);
}

void App::on_file_bytes(const event::FileBytes& bytes) {
    if (stopping_) return;
    showing_file_bytes_ = true;
    _set_current_step(file_bytes_text(bytes));
}

void App::end_file_bytes() {
    if (!showing_file_bytes_) return;
    showing_file_bytes_ = false;
    if (!stopping_) _set_current_step(phase_text_);
}

// Result balloons need the switch on and an icon that exists; a failed balloon is ignored.
void App::send_balloon(const std::string& text) {
    if (!tray_notify_var.get() || !tray_available || !tray_icon) return;
    try {
        tray_.balloon(text, APP_TITLE);
    } catch (...) {
    }
}

std::string App::_validate_time_text(const std::string& text) const { return validate_time_text(text); }
std::string App::_validate_interval_text(const std::string& text) const { return validate_interval_text(text); }
std::string App::_validate_delay_text(const std::string& text) const { return validate_delay_text(text); }
std::string App::_validate_check_interval_text(const std::string& text) const {
    return validate_check_interval_text(text);
}

bool App::worker_alive() const { return worker && worker->is_alive(); }

bool App::run_in_progress() const { return worker_alive() || awaiting_finished_; }

}  // namespace tamsel
