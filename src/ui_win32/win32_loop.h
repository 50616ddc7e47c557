#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "app/ports.h"

namespace tamsel::win32 {

// One-shot timers on the thread's message loop, through a message-only window that owns
// them. A timer fires only while that thread takes messages.
class Win32Loop : public Loop {
public:
    Win32Loop();
    ~Win32Loop() override;
    Win32Loop(const Win32Loop&) = delete;
    Win32Loop& operator=(const Win32Loop&) = delete;

    TimerId after(int milliseconds, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void fire(TimerId id);

    HWND window_ = nullptr;
    std::map<TimerId, std::function<void()>> pending_;
    TimerId last_id_ = 0;  // ids are never reused, so a stale cancel hits nothing
};

}  // namespace tamsel::win32
