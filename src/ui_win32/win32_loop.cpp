/*
 * Runs one-shot callbacks after a delay, using timers on a message-only window. after takes a new
 * id that is both the key in pending_ and the timer's id. fire kills the timer so each callback
 * runs once, and cancel drops a callback that has not fired yet.
 */
#include "ui_win32/win32_loop.h"

#include <algorithm>

#include "ui_win32/window_class.h"

namespace tamsel::win32 {
namespace {

constexpr const wchar_t* LOOP_CLASS = L"TamselBackupTimers";

}  // namespace

Win32Loop::Win32Loop() {
    register_window_class(LOOP_CLASS, window_proc);
    // HWND_MESSAGE makes a message-only window: it is never shown but still receives WM_TIMER.
    window_ = CreateWindowExW(0, LOOP_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
}

Win32Loop::~Win32Loop() {
    if (window_ != nullptr) DestroyWindow(window_);
}

TimerId Win32Loop::after(int milliseconds, std::function<void()> callback) {
    // Each id is one more than the last, so a live timer's id is not handed out again.
    const TimerId id = ++last_id_;
    pending_.emplace(id, std::move(callback));
    // A negative delay is taken as 0.
    SetTimer(window_, static_cast<UINT_PTR>(id), static_cast<UINT>(std::max(milliseconds, 0)), nullptr);
    return id;
}

void Win32Loop::cancel(TimerId id) {
    // The timer is killed only for a pending id; an id that has fired or is unknown does nothing.
    if (pending_.erase(id) > 0) KillTimer(window_, static_cast<UINT_PTR>(id));
}

void Win32Loop::fire(TimerId id) {
    // Win32 timers repeat, so killing the timer first makes it one-shot, even for an id already
    // cancelled.
    KillTimer(window_, static_cast<UINT_PTR>(id));
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    // Out of the table first: the callback may arm new timers or cancel others.
    const std::function<void()> callback = std::move(found->second);
    pending_.erase(found);
    callback();
}

LRESULT CALLBACK Win32Loop::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = window_object<Win32Loop>(window, message, lparam);
    if (message == WM_TIMER && self != nullptr) {
        // For WM_TIMER, wparam is the timer id that after handed out.
        self->fire(static_cast<TimerId>(wparam));
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace tamsel::win32
