/*
 * Shows the program's icon in the shell's notification area and turns the shell's notifications
 * about it into calls on the app's menu actions. load creates a hidden popup window whose creation
 * parameter is this object, so window_proc can find it again. create_icon then adds the icon, and
 * set_picture, set_tooltip and balloon change it only while added_ is set. The shell's callback
 * messages are read as gestures, and the TaskbarCreated broadcast makes the icon be added again.
 * The destructor removes the icon before the window that names it, then frees the picture.
 */
#include "ui_win32/win32_tray.h"

#include <algorithm>
#include <stdexcept>

#include "ui_win32/picture_icon.h"
#include "ui_win32/tray_menu.h"
#include "ui_win32/utf16.h"
#include "ui_win32/window_class.h"

namespace tamsel::win32 {
namespace {

constexpr const wchar_t* TRAY_CLASS = L"TamselBackupTray";
constexpr const wchar_t* ICON_NAME = L"tamsel_backup_tool";

// Copies as much of `text` as the fixed field holds, always ending it.
template <std::size_t N>
void copy_text(wchar_t (&field)[N], const std::wstring& text) {
    // For the 128-character tip field, a 200-character text copies 127 characters and puts the
    // terminator at index 127; a short text is copied whole.
    const std::size_t length = std::min(text.size(), N - 1);
    text.copy(field, length);
    field[length] = L'\0';
}

}  // namespace

// The shell knows the icon by window_ and ICON_ID, so it is deleted while window_ still exists,
// and only if the shell accepted it.
Win32Tray::~Win32Tray() {
    if (added_) {
        NOTIFYICONDATAW data = icon_data(0);
        Shell_NotifyIconW(NIM_DELETE, &data);
    }
    if (window_ != nullptr) DestroyWindow(window_);
    if (picture_ != nullptr) DestroyIcon(picture_);
}

// Returns false when the window or the picture could not be made; create_icon refuses to run
// unless both exist.
bool Win32Tray::load() {
    register_window_class(TRAY_CLASS, window_proc);
    // A hidden top-level window: the menu needs one to come to the front, and only top-level
    // windows hear that the taskbar was re-created.
    window_ = CreateWindowExW(0, TRAY_CLASS, ICON_NAME, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), this);
    // A zero here means registration failed; handle tests for zero because message 0 is WM_NULL,
    // which show_menu posts to this window.
    taskbar_created_ = RegisterWindowMessageW(L"TaskbarCreated");
    picture_ = picture_icon(icon_size());
    return window_ != nullptr && picture_ != nullptr;
}

// A zeroed record naming the icon by window and ICON_ID; the shell reads only the members that
// `flags` marks.
NOTIFYICONDATAW Win32Tray::icon_data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = ICON_ID;
    data.uFlags = flags;
    return data;
}

bool Win32Tray::add_icon() {
    NOTIFYICONDATAW data = icon_data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    data.uCallbackMessage = CALLBACK_MESSAGE;
    data.hIcon = picture_;
    copy_text(data.szTip, tip_);
    // On refusal version4_ keeps its old value and the caller decides what to do. Version 4
    // changes how the callback's lparam is laid out, so tray_gesture is told which layout to read.
    // If NIM_SETVERSION fails, the icon still stands and uses the older layout.
    if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
    data.uVersion = NOTIFYICON_VERSION_4;
    version4_ = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    return true;
}

// Small-icon width at the system DPI, so the drawn picture matches what the shell shows.
int Win32Tray::icon_size() const { return GetSystemMetricsForDpi(SM_CXSMICON, GetDpiForSystem()); }

void Win32Tray::modify(const NOTIFYICONDATAW& data) const {
    // The shell's call takes a non-const pointer, hence the cast; any refusal becomes an exception
    // for the caller.
    if (!Shell_NotifyIconW(NIM_MODIFY, const_cast<NOTIFYICONDATAW*>(&data))) {
        throw std::runtime_error("the shell refused to change the tray icon");
    }
}

// tip_ and actions_ are stored before the icon is added, so add_icon can reuse them when the
// taskbar is re-created. added_ becomes true only after the shell accepts the icon.
void Win32Tray::create_icon(const std::string& tooltip, TrayMenuActions actions) {
    if (window_ == nullptr || picture_ == nullptr) throw std::runtime_error("tray not loaded");
    tip_ = utf16(tooltip);
    actions_ = std::move(actions);
    if (!add_icon()) throw std::runtime_error("the shell refused the tray icon");
    added_ = true;
}

void Win32Tray::set_picture(const std::vector<std::uint8_t>& rgba) {
    // The new picture is made first: if making it fails, the old one stays in use and nothing
    // changes.
    const HICON picture = picture_icon(rgba, icon_size());
    if (picture == nullptr) throw std::runtime_error("the tray picture could not be made");
    if (picture_ != nullptr) DestroyIcon(picture_);
    picture_ = picture;
    // Before the icon exists only the handle is kept; add_icon hands it to the shell later.
    if (!added_) return;
    NOTIFYICONDATAW data = icon_data(NIF_ICON);
    data.hIcon = picture_;
    modify(data);
}

void Win32Tray::set_tooltip(const std::string& text) {
    // Kept even before the icon exists, since add_icon copies tip_ each time it adds the icon.
    tip_ = utf16(text);
    if (!added_) return;
    NOTIFYICONDATAW data = icon_data(NIF_TIP | NIF_SHOWTIP);
    copy_text(data.szTip, tip_);
    modify(data);
}

void Win32Tray::balloon(const std::string& text, const std::string& title) {
    // Texts longer than the balloon fields are cut by copy_text. Showing a balloon needs the icon
    // to be added, unlike the picture and the tip.
    if (!added_) throw std::runtime_error("no tray icon");
    NOTIFYICONDATAW data = icon_data(NIF_INFO);
    copy_text(data.szInfo, utf16(text));
    copy_text(data.szInfoTitle, utf16(title));
    data.dwInfoFlags = NIIF_INFO;
    modify(data);
}

void Win32Tray::stop() {
    if (!added_) return;
    // Cleared before the shell is asked, so after a refusal the destructor does not try to delete
    // the icon again.
    added_ = false;
    NOTIFYICONDATAW data = icon_data(0);
    if (!Shell_NotifyIconW(NIM_DELETE, &data)) throw std::runtime_error("the shell kept the tray icon");
}

void Win32Tray::show_menu() {
    const HMENU menu = make_tray_menu();
    POINT at{};
    GetCursorPos(&at);
    // Without the front, the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(window_);
    // TPM_RETURNCMD makes the call return the chosen item's id, or 0 when the menu is dismissed,
    // instead of sending a command message.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    // The posted empty message makes the window handle one more message after the menu closes, a
    // common step so the next menu opens and closes properly.
    PostMessageW(window_, WM_NULL, 0, 0);
    DestroyMenu(menu);
    run_tray_command(chosen, actions_);
}

LRESULT Win32Tray::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == CALLBACK_MESSAGE) {
        // Under version 4 the low word of lparam carries the event; tray_gesture decides from it
        // together with the layout in use.
        switch (tray_gesture(LOWORD(lparam), version4_)) {
        case TrayGesture::Show:
            actions_.show();
            break;
        case TrayGesture::Menu:
            show_menu();
            break;
        case TrayGesture::BalloonClick:
            // Unlike show, this action may be left empty, so it is checked before the call.
            if (actions_.balloon_clicked) actions_.balloon_clicked();
            break;
        case TrayGesture::None:
            break;
        }
        return 0;
    }
    // Explorer restarted: the new taskbar knows no icons until they are added again.
    if (message == taskbar_created_ && taskbar_created_ != 0 && added_) add_icon();
    return DefWindowProcW(window_, message, wparam, lparam);
}

LRESULT CALLBACK Win32Tray::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = window_object<Win32Tray>(window, message, lparam);
    // Before WM_NCCREATE there is no object, and window_ is set only once CreateWindowExW returns,
    // so messages sent during creation go to the default procedure.
    if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

// The notification area keeps one balloon per icon: a new one takes the place of the one shown.
bool Win32Tray::balloons_replace() const { return true; }

}  // namespace tamsel::win32
