#include "app/app.h"

#include <fstream>
#include <sstream>

#include "common/local_time.h"
#include "settings/atomic_file.h"
#include "settings/settings_document.h"

namespace tamsel {

namespace {

std::string read_whole_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the settings file");
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace

// Loading never reports anything and never stops the caller; the first failure ends it,
// keeping what was loaded before it.
void App::_load_config() {
    try {
        if (!std::filesystem::exists(config_path_)) {
            _refresh_plan_summary();
            return;
        }
        SettingsForm form = settings_form();
        try {
            read_settings_document(read_whole_file(config_path_), form);
        } catch (...) {
            apply_settings_form(form);
            return;
        }
        apply_settings_form(form);
        if (login_start_.available()) autostart_var.set(login_start_.read().first);
        _refresh_plan_summary();
    } catch (...) {
    }
}

// Only "保存设置" (show_log) answers: a saved note, or a dialog for a refused field, a failed write
// or a failed login-start change. The other callers' saves stay silent, and no save stops its caller.
// The file is written before the login start is changed, so a login-start failure loses no setting.
void App::_save_config(bool show_log) {
    save_note_var.set("");
    SettingsForm normalised;
    try {
        normalised = normalise_for_save(settings_form());
    } catch (const InvalidField& refusal) {
        if (show_log) {
            shell_.show_warning("提示", refusal.what());
            shell_.focus_field(refusal.field);
        }
        return;
    }
    interval_var.set(normalised.plan.interval_text);
    delay_var.set(normalised.plan.delay_text);
    check_interval_var.set(normalised.check_interval);
    const bool written = save_step(show_log, "设置保存失败：",
                                   [&] { write_file_atomically(config_path_, render_settings_document(normalised)); });
    save_step(show_log, "开机自启设置失败：", [this] {
        if (login_start_.available()) login_start_.set(autostart_var.get());
    });
    if (!written) return;
    if (show_log) save_note_var.set("设置已保存（" + format_local_time(clock_.now(), "%H:%M:%S") + "）");
    _refresh_plan_summary();
}

// One step of a save; its failure is told only when the save answers, under `failure_head`.
bool App::save_step(bool show_log, const std::string& failure_head, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        if (show_log) shell_.show_warning("提示", failure_head + error.what());
        return false;
    }
}

SettingsForm App::settings_form() const {
    SettingsForm form;
    form.src_dir = src_var.get();
    form.backup_root = dst_var.get();
    form.compare_mode = compare_mode_var.get();
    form.mode = mode_var.get();
    form.plan.enabled = enable_sched_var.get();
    for (std::size_t day = 0; day < form.plan.days.size(); ++day) form.plan.days[day] = day_vars[day].get();
    for (std::size_t slot = 0; slot < form.plan.times.size(); ++slot) {
        form.plan.times[slot] = time_vars[slot].get();
        form.plan.time_enables[slot] = time_enable_vars[slot].get();
    }
    form.plan.interval_enabled = enable_interval_var.get();
    form.plan.interval_text = interval_var.get();
    form.plan.delay_enabled = enable_delay_var.get();
    form.plan.delay_text = delay_var.get();
    form.check_interval = check_interval_var.get();
    form.hidden_run = hidden_run_var.get();
    form.tray_notify = tray_notify_var.get();
    form.autostart = autostart_var.get();
    form.cleanup = cleanup_settings;
    form.make_up_missed_runs = make_up_missed_var.get();
    form.stale_days = stale_days_var.get();
    form.max_jobs = max_jobs;
    return form;
}

void App::apply_settings_form(const SettingsForm& form) {
    src_var.set(form.src_dir);
    dst_var.set(form.backup_root);
    compare_mode_var.set(form.compare_mode);
    mode_var.set(form.mode);
    enable_sched_var.set(form.plan.enabled);
    for (std::size_t day = 0; day < form.plan.days.size(); ++day) day_vars[day].set(form.plan.days[day]);
    for (std::size_t slot = 0; slot < form.plan.times.size(); ++slot) {
        time_vars[slot].set(form.plan.times[slot]);
        time_enable_vars[slot].set(form.plan.time_enables[slot]);
    }
    enable_interval_var.set(form.plan.interval_enabled);
    interval_var.set(form.plan.interval_text);
    enable_delay_var.set(form.plan.delay_enabled);
    delay_var.set(form.plan.delay_text);
    check_interval_var.set(form.check_interval);
    hidden_run_var.set(form.hidden_run);
    tray_notify_var.set(form.tray_notify);
    cleanup_settings = form.cleanup;
    autostart_var.set(form.autostart);
    make_up_missed_var.set(form.make_up_missed_runs);
    stale_days_var.set(form.stale_days);
    max_jobs = form.max_jobs;
}

}  // namespace tamsel
