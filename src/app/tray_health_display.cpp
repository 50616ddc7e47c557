/*
 * Gathers the app's current facts into the tray's health badge, its tooltip and warning balloons.
 * _refresh_tray_health recomputes the state and repaints only what differs from what the tray last
 * showed. It then lets send_health_balloons decide whether to warn.
 */
#include "app/app.h"

#include "app/tray_health_picture.h"
#include "common/local_time.h"
#include "schedule/white_space.h"

namespace tamsel {

namespace {

// The plan watches when it is on with a daily time on some weekday or the interval set.
bool plan_watches(const PlanForm& plan) {
    if (!plan.enabled) return false;
    if (plan.interval_enabled) return true;
    bool any_day = false;
    for (const bool day : plan.days) any_day = any_day || day;
    bool any_time = false;
    for (const bool time : plan.time_enables) any_time = any_time || time;
    // A plan without the interval needs at least one weekday and at least one enabled time; either
    // one alone gives false.
    return any_day && any_time;
}

}  // namespace

std::int64_t App::_days_without_completed_run() const {
    return days_without_completed_run(run_history, plan_switched_on_, watching_since_, clock_.now());
}

TrayHealth App::_current_health() const {
    HealthFacts facts;
    facts.running = run_in_progress();
    facts.disk_missing = _backup_disk_missing();
    facts.last_run = run_history.empty() ? nullptr : &run_history.back();
    // Staleness only counts while the plan watches, so a plan that is off or has nothing to fire
    // on never shows the stale badge.
    facts.stale = plan_watches(plan_form()) && _days_without_completed_run() >= stale_days_var.get();
    return tray_health(facts);
}

std::string App::tray_tooltip() const { return health_tooltip(run_history, next_run_var.get(), clock_.now()); }

void App::_refresh_tray_health() {
    if (!tray_icon) return;
    const TrayHealth health = _current_health();
    try {
        // The picture is rebuilt only when the state changes, since building it recomputes every
        // pixel of the badge area.
        if (health != tray_health_shown) tray_.set_picture(tray_health_pixels(health));
        const std::string tooltip = tray_tooltip();
        if (tooltip != tooltip_shown_) tray_.set_tooltip(tooltip);
        tooltip_shown_ = tooltip;
    } catch (...) {
    }
    tray_health_shown = health;
    send_health_balloons(health);
}

// The stale warning comes once a day; the disk warning once each time the disk goes missing.
void App::send_health_balloons(TrayHealth health) {
    if (health == TrayHealth::Stale) {
        const std::string today = format_local_time(clock_.now(), "%Y-%m-%d");
        // The local date string is the once-a-day key: a second stale refresh on the same date
        // sends nothing.
        if (today == stale_balloon_day_) return;
        stale_balloon_day_ = today;
        send_balloon(stale_balloon_text(_days_without_completed_run(), run_history));
        return;
    }
    if (health != TrayHealth::DiskMissing) {
        // Any state other than stale or disk missing rearms the disk warning, so the next loss of
        // the disk warns again.
        disk_balloon_sent_ = false;
        return;
    }
    if (disk_balloon_sent_) return;
    disk_balloon_sent_ = true;
    send_balloon("⚠️ 备份盘未连接：" + trim_white_space(dst_var.get()));
}

void App::_tray_balloon_clicked() {
    loop_.after(0, [this] {
        show_normal();
        shell_.open_tool_window(MenuCommand::History);
    });
}

}  // namespace tamsel
