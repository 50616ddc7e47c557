#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "app/ports.h"

namespace tamsel::win32 {

// The tray icon through the shell's notification area. Its notifications arrive at a hidden
// window of the UI thread; the menu's actions only hand their work to the app, which posts it
// to the loop.
class Win32Tray : public Tray {
public:
    Win32Tray() = default;
    ~Win32Tray() override;
    Win32Tray(const Win32Tray&) = delete;
    Win32Tray& operator=(const Win32Tray&) = delete;

    bool load() override;
    void create_icon(const std::string& tooltip, TrayMenuActions actions) override;
    void set_picture(const std::vector<std::uint8_t>& rgba) override;
    void set_tooltip(const std::string& text) override;
    void balloon(const std::string& text, const std::string& title) override;
    void stop() override;
    bool balloons_replace() const override;

    // The window and id that name the icon to the shell.
    HWND window() const { return window_; }
    static constexpr UINT ICON_ID = 1;
    static constexpr UINT CALLBACK_MESSAGE = WM_APP + 2;

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    NOTIFYICONDATAW icon_data(UINT flags) const;
    bool add_icon();
    void show_menu();
    void modify(const NOTIFYICONDATAW& data) const;
    int icon_size() const;

    HWND window_ = nullptr;
    HICON picture_ = nullptr;
    std::wstring tip_;
    TrayMenuActions actions_;
    UINT taskbar_created_ = 0;
    bool added_ = false;
    bool version4_ = false;
};

}  // namespace tamsel::win32
