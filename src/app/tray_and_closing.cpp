/*
 * Manages the optional tray icon and the window's close path. The tray library is loaded once, and
 * the icon itself is created only when first needed by _ensure_tray_icon. If that creation fails,
 * the tray stays off for the rest of the session. Tray menu callbacks only post their work to the
 * UI loop. Closing hides to the tray when one is available and otherwise exits; exiting cancels
 * any delayed start before the shell is destroyed.
 */
#include "app/app.h"

namespace tamsel {

namespace {
constexpr int STAY_ON_TOP_MS = 200;
const char* const FIRST_HIDE_BALLOON =
    "已最小化到系统托盘（通常在右下角时钟附近）。可在托盘图标上右键点“显示窗口”恢复；部分环境也支持双击恢复。";
}  // namespace

void App::_build_optional_tray() {
    try {
        tray_available = tray_.load();
    } catch (...) {
        tray_available = false;
    }
}

bool App::_ensure_tray_icon() {
    if (!tray_available) return false;
    if (tray_icon) return true;
    try {
        tooltip_shown_ = tray_tooltip();
        // The tooltip is recorded before creation so that _refresh_tray_health only resends it
        // when the text changes.
        tray_.create_icon(tooltip_shown_, TrayMenuActions{[this] { _tray_show(); }, [this] { _tray_run_now(); },
                                                          [this] { _tray_exit(); }, [this] { _tray_balloon_clicked(); }});
        tray_icon = true;
        // This call must come after tray_icon is set, because the refresh does nothing without an
        // icon.
        _refresh_tray_health();
        return true;
    } catch (...) {
        // Clearing availability makes on_close exit instead of trying to hide to the tray again.
        tray_available = false;
        tray_icon = false;
        return false;
    }
}

// With the plan on, the icon is there from the start so its health shows; hiding then needs no hint.
void App::_show_tray_icon_if_planned() {
    if (enable_sched_var.get() && _ensure_tray_icon()) _tray_notified_once = true;
}

// Menu actions only hand their work to the UI loop.
void App::_tray_show() {
    loop_.after(0, [this] { show_normal(); });
}

void App::_tray_run_now() {
    loop_.after(0, [this] { start_backup_scheduled("tray_now"); });
}

void App::_tray_exit() {
    loop_.after(0, [this] { exit_app(); });
}

void App::hide_to_tray() {
    if (!_ensure_tray_icon()) {
        shell_.minimise();
        return;
    }
    shell_.withdraw();
    if (_tray_notified_once) return;
    _tray_notified_once = true;
    try {
        tray_.balloon(FIRST_HIDE_BALLOON, APP_TITLE);
    } catch (...) {
    }
}

void App::show_normal() {
    shell_.show_normal();
    try {
        // The revert is queued before the window is raised, so a pending unset exists even when
        // raising throws.
        loop_.after(STAY_ON_TOP_MS, [this] {
            try {
                shell_.set_stay_on_top(false);
            } catch (...) {
            }
        });
        shell_.set_stay_on_top(true);
    } catch (...) {
    }
}

void App::on_close() {
    if (tray_available) {
        hide_to_tray();
        return;
    }
    exit_app();
}

void App::exit_app() {
    if (worker_alive() && !shell_.ask_yes_no("确认退出", "当前有备份在执行，确定要退出吗？")) return;
    _cancel_pending_trigger(false);
    if (tray_icon) {
        try {
            tray_.stop();
        } catch (...) {
        }
    }
    shell_.destroy();
}

}  // namespace tamsel
