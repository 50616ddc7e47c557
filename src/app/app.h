#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/backup_disk_line.h"
#include "app/field.h"
#include "app/ports.h"
#include "app/run_parameters.h"
#include "app/startup_flags.h"
#include "app/tray_health.h"
#include "engine/backup_stats.h"
#include "engine/event_queue.h"
#include "schedule/plan_form.h"
#include "settings/login_start.h"
#include "settings/run_history.h"
#include "settings/settings_form.h"

namespace tamsel {

class BackgroundJob;

// A cleanup action's finished text, for the window to show.
using CleanupAnswer = std::function<void(const std::string& text)>;

// The window title: the product name, two blanks, the publisher's web address.
extern const std::string APP_TITLE;

// What the app is given at construction.
struct AppPorts {
    Clock& clock;
    Loop& loop;
    Shell& shell;
    Tray& tray;
    LoginStart& login_start;
    std::vector<std::string> args;        // process arguments after the executable's name
    std::filesystem::path config_path;    // the settings file
    WorkerFactory worker_factory = engine_worker_factory();
    SleepInhibitor* sleep_inhibitor = nullptr;  // none: sleep is left alone
};

// The application object: form fields, state fields and every operation of the window's logic.
// Runs on the UI thread only; it reaches the world only through its ports.
class App {
public:
    explicit App(AppPorts ports);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

private:
    // The settings' defaults are the form's initial values.
    static inline const SettingsForm FORM_DEFAULTS{};

public:
    // Form fields, in the order they are created.
    Field<std::string> src_var{FORM_DEFAULTS.src_dir};
    Field<std::string> dst_var{FORM_DEFAULTS.backup_root};
    Field<std::string> compare_mode_var{FORM_DEFAULTS.compare_mode};
    Field<std::string> mode_var{FORM_DEFAULTS.mode};
    Field<bool> enable_sched_var{FORM_DEFAULTS.plan.enabled};
    Field<bool> hidden_run_var{FORM_DEFAULTS.hidden_run};
    Field<bool> tray_notify_var{FORM_DEFAULTS.tray_notify};
    Field<bool> enable_interval_var{FORM_DEFAULTS.plan.interval_enabled};
    Field<std::string> interval_var{FORM_DEFAULTS.plan.interval_text};
    Field<bool> enable_delay_var{FORM_DEFAULTS.plan.delay_enabled};
    Field<std::string> delay_var{FORM_DEFAULTS.plan.delay_text};
    Field<std::string> check_interval_var{FORM_DEFAULTS.check_interval};
    Field<bool> autostart_var{FORM_DEFAULTS.autostart};
    // The archive cleanup rules and reserve, edited in the cleanup window and saved with the form.
    CleanupSettings cleanup_settings = FORM_DEFAULTS.cleanup;
    // The cap on files a run works on at once; only in the settings file, kept as read.
    int max_jobs = FORM_DEFAULTS.max_jobs;
    Field<bool> make_up_missed_var{FORM_DEFAULTS.make_up_missed_runs};
    Field<int> stale_days_var{FORM_DEFAULTS.stale_days};
    Field<std::string> status_var{"待机中"};
    Field<std::string> current_step_var{"暂无任务"};
    Field<std::string> next_run_var{"未启用自动计划"};
    Field<std::string> last_result_var{"暂无"};
    Field<std::string> last_skip_reason_var{"无"};
    Field<std::string> plan_summary_var{"未启用自动计划"};
    // The overview's backup-disk line: free space, the copies and the archive of the root in the form.
    Field<std::string> backup_disk_var{"未选择备份根目录"};
    Field<std::string> progress_detail_var{"已处理 0 / 0"};
    Field<int> progress_var{0};
    // The answer of "保存设置", beside the buttons; empty until a save and again once a run starts.
    Field<std::string> save_note_var;
    std::array<Field<bool>, 7> day_vars = fields_from(FORM_DEFAULTS.plan.days);
    std::array<Field<bool>, 3> time_enable_vars = fields_from(FORM_DEFAULTS.plan.time_enables);
    std::array<Field<std::string>, 3> time_vars = fields_from(FORM_DEFAULTS.plan.times);
    // Enablement of "开始备份" and "停止当前任务".
    Field<bool> start_enabled{true};
    Field<bool> stop_enabled{false};

    // State fields.
    std::shared_ptr<EventQueue> event_queue;
    std::unique_ptr<Worker> worker;
    std::set<std::string> _scheduled_today;
    std::optional<double> _last_interval_trigger_ts;
    std::optional<TimerId> _pending_trigger_after_id;
    std::optional<std::string> _pending_trigger_source;
    bool _tray_notified_once = false;
    bool tray_icon = false;  // the icon exists
    bool tray_available = false;
    bool dnd_available = false;
    StartupFlags _startup_flags;
    // The local run history, oldest first, and the health the tray shows of it (none before the icon exists).
    std::vector<RunHistoryEntry> run_history;
    std::optional<TrayHealth> tray_health_shown;

    // Event pump and results.
    void append_log(const std::string& text);
    void _poll_events();
    void on_progress(std::int64_t current, std::int64_t total, const std::string& rel_path);
    void on_stats(const BackupStats& stat);
    // `end_line` is the run's last log line: what ended a run that did not complete.
    void on_finished(bool ok, const std::string& end_line);
    void on_phase(const std::string& text);
    // A long file's bytes replace the current step until the next progress or phase event.
    void on_file_bytes(const event::FileBytes& bytes);

    // Run requests and running state.
    RunParameters _collect_config() const;
    std::string _build_logfile_path(const std::string& backup_root) const;
    void _set_skip_reason(const std::string& text);
    void _set_current_step(const std::string& text);
    void _set_running_state(bool running);
    void start_backup_manual();
    static std::string _trigger_source_text(const std::string& trigger_source);
    void _start_worker(const std::string& src, const std::string& dst, const std::string& compare_mode,
                       const std::string& mode, bool silent, const std::string& trigger_source = "manual");
    void stop_backup();
    // A run counts as in progress until the window has handled its "finished".
    bool run_in_progress() const;

    // Triggered runs and the start delay.
    void start_backup_scheduled(const std::string& trigger_source = "schedule");
    void _schedule_delayed_start(std::int64_t delay_seconds, const std::string& trigger_source);
    void _run_pending_trigger();
    void _cancel_pending_trigger(bool clear_log = true);

    // Time texts (delegating to the free validators).
    std::string _validate_time_text(const std::string& text) const;
    std::string _validate_interval_text(const std::string& text) const;
    std::string _validate_delay_text(const std::string& text) const;
    std::string _validate_check_interval_text(const std::string& text) const;

    // Schedule checks.
    void _schedule_tick();
    void _check_schedule();
    void _check_daily_times();
    void _check_interval_plan();

    // Missed runs: at the first tick and after a resume, one make-up run when the plan missed one.
    void _check_missed_runs();

    // Plan summary and next-run text.
    void _refresh_plan_summary();
    std::string _calculate_next_run_text() const;

    // Settings file.
    void _load_config();
    void _save_config(bool show_log = true);

    // Launch flags and login start.
    StartupFlags _parse_startup_flags() const;
    void _apply_startup_behavior();
    void _run_autostart_launch_task();
    // Another launch handed over its arguments: the window comes up unless it asked to start
    // hidden; login-start flags start nothing new here.
    void on_second_launch(const std::vector<std::string>& args);

    // Local run history: runs are recorded at their end; a missing root that a run completed into
    // before is an unplugged backup disk, and a run into it is refused without creating anything.
    void _load_run_history();
    bool _refuse_unplugged_disk(const std::string& dst, const std::string& trigger_source);
    void _record_run(bool ok, const std::string& end_line);
    bool _backup_disk_missing() const;

    // Health in the tray: badge, tooltip and the warning balloons.
    std::int64_t _days_without_completed_run() const;
    TrayHealth _current_health() const;
    void _refresh_tray_health();
    void _tray_balloon_clicked();

    // Tray residency and closing.
    void _build_optional_tray();
    bool _ensure_tray_icon();
    void _show_tray_icon_if_planned();
    void _tray_show();
    void _tray_run_now();
    void _tray_exit();
    void hide_to_tray();
    void show_normal();
    void on_close();
    void exit_app();

    // Folder choice and drops.
    void choose_src();
    void choose_dst();
    std::optional<std::string> _pick_dir_from_drop(const std::string& raw_data) const;
    // For toolkits that deliver dropped paths as a ready list: the items are only cleaned, not split.
    std::optional<std::string> pick_dir_from_items(const std::vector<std::string>& items) const;
    void _on_drop_path(const std::string& raw_data, Field<std::string>& variable, const std::string& label);
    void on_drop_items(const std::vector<std::string>& items, Field<std::string>& variable, const std::string& label);

    // A menu bar item was chosen.
    void on_menu(MenuCommand command);

    // The cleanup window's actions on the backup root in the form. The standing mass-change hold, if any.
    std::optional<std::string> cleanup_hold_text() const;
    // The other two read the archive on `job`'s thread (which must be idle) and give `answer` their
    // finished text on the UI thread afterwards; `answer` runs at once, and no job starts, when
    // there is nothing to read. What `settings` would remove now:
    void preview_cleanup(BackgroundJob& job, const CleanupSettings& settings, CleanupAnswer answer) const;
    // "立即清理": the run lock is taken here and held by the job; while a hold stands the
    // question comes first, and a yes lifts the hold.
    void clean_archive_now(BackgroundJob& job, const CleanupSettings& settings, CleanupAnswer answer);

    // Whether a worker thread may still be running (exit must not wait for it).
    bool worker_alive() const;

private:
    void watch_plan_fields();
    void watch_backup_disk();
    void choose_folder_for(Field<std::string>& field, const std::string& title);
    void _schedule_plan_refresh();
    void end_file_bytes();
    bool save_step(bool show_log, const std::string& failure_head, const std::function<void()>& step);
    PlanForm plan_form() const;
    SettingsForm settings_form() const;
    void apply_settings_form(const SettingsForm& form);
    void send_balloon(const std::string& text);
    std::filesystem::path cleanup_root() const;
    void send_health_balloons(TrayHealth health);
    std::string tray_tooltip() const;
    RunHistoryEntry new_run_record(const std::string& trigger_source, const std::string& dst) const;

    Clock& clock_;
    Loop& loop_;
    Shell& shell_;
    Tray& tray_;
    LoginStart& login_start_;
    std::vector<std::string> args_;
    std::filesystem::path config_path_;
    WorkerFactory worker_factory_;
    SleepInhibitor* sleep_inhibitor_;
    std::uint64_t current_run_id_ = 0;
    bool awaiting_finished_ = false;
    // The current run: its statistics once sent, whether a stop was asked for, its latest phase text
    // and whether a long file's bytes stand in for that text.
    std::optional<BackupStats> run_stats_;
    bool stopping_ = false;
    std::string phase_text_;
    bool showing_file_bytes_ = false;
    // What the history records of the current run.
    RunHistoryEntry run_record_;
    // Stale counting: when this process began to watch, and when the plan was last switched on here.
    std::chrono::system_clock::time_point watching_since_;
    std::optional<std::chrono::system_clock::time_point> plan_switched_on_;
    std::string tooltip_shown_;
    // The previous plan check's wall and awake readings; none before the first.
    std::optional<std::pair<std::chrono::system_clock::time_point, std::chrono::steady_clock::time_point>>
        last_check_;
    std::string stale_balloon_day_;  // the local date of the last stale balloon
    bool disk_balloon_sent_ = false;
    // The refresh of the plan lines that follows the last edit of a plan field.
    std::optional<TimerId> plan_refresh_timer_;
    std::unique_ptr<BackupDiskLine> backup_disk_line_;
};

}  // namespace tamsel
