/*
 * Applies launch flags. An autostart launch may hide to the tray and start a backup after short
 * delays. A second launch's flags either quit this instance or bring its window forward.
 */
#include "app/app.h"

namespace tamsel {

namespace {
constexpr int STARTUP_HIDE_MS = 300;
constexpr int STARTUP_RUN_MS = 900;
}  // namespace

StartupFlags App::_parse_startup_flags() const { return parse_startup_flags(args_); }

void App::_apply_startup_behavior() {
    // Without the autostart flag, the hide and run flags do nothing at launch.
    if (!_startup_flags.autostart_launch) return;
    if (_startup_flags.start_hidden) loop_.after(STARTUP_HIDE_MS, [this] { hide_to_tray(); });
    if (_startup_flags.auto_run_on_launch) loop_.after(STARTUP_RUN_MS, [this] { _run_autostart_launch_task(); });
}

void App::_run_autostart_launch_task() {
    // With the schedule on, the launch run goes through the scheduled path; otherwise the settings
    // are saved silently and a manual run starts.
    if (enable_sched_var.get()) {
        start_backup_scheduled("autostart");
        return;
    }
    _save_config(false);
    start_backup_manual();
}

void App::on_second_launch(const std::vector<std::string>& args) {
    const StartupFlags flags = parse_startup_flags(args);
    if (flags.exit_program) {
        _tray_exit();  // as the tray's "退出程序", once the hand-over has been answered
    } else if (!flags.start_hidden) {
        show_normal();
    }
}

}  // namespace tamsel
