/*
 * Implements the shared base of the tool windows. The constructor registers the class and creates
 * the window, not yet shown, passing `this` so that window_proc can route each message to the
 * object. Subclasses add controls, handlers and names through the ControlHost overrides, set a
 * layout, then call finish_building. Once built_ is set, size, DPI, notify and close messages
 * reach the hooks. Every control is recorded with its font role so a DPI change can refont all of
 * them. A background job, when made, switches a window timer whose ticks poll it on the UI thread.
 */
#include "ui_win32/tool_window.h"

#include <commctrl.h>

#include <algorithm>

#include "ui_win32/utf16.h"
#include "ui_win32/window_class.h"

namespace tamsel::win32 {

namespace {

constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;
constexpr UINT_PTR JOB_TIMER_ID = 0x7a51;  // the background job's polls, as WM_TIMER
// Margin and spacing in 96-DPI units, scaled by layout::Scale at the window's DPI.
constexpr int PAD = 12;
constexpr int GAP = 8;

}  // namespace

ToolWindow::ToolWindow(HWND owner, const wchar_t* window_class, std::string_view title, SIZE client96)
    : owner_(owner), client96_(client96) {
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES |
                                                      ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);
    // COLOR_BTNFACE + 1 is the Win32 form for a system-colour class brush.
    register_window_class(window_class, window_proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    window_ = CreateWindowExW(0, window_class, utf16(title).c_str(), WINDOW_STYLE | WS_CLIPCHILDREN, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleW(nullptr),
                              this);
    // The fonts are made only after the window exists, since their size depends on the window's
    // own DPI.
    fonts_ = std::make_unique<UiFonts>(GetDpiForWindow(window_));
}

ToolWindow::~ToolWindow() {
    // This is cleared first so that messages sent while the window is torn down no longer run
    // layout or the hooks. The job goes before the window its timer belongs to.
    built_ = false;
    job_.reset();
    if (window_ != nullptr) DestroyWindow(window_);
}

HWND ToolWindow::control(const std::string& name) const {
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

HWND ToolWindow::add_control(const wchar_t* window_class, std::string_view text, DWORD style, DWORD ex_style,
                             FontRole role) {
    // Ids start at 100 and are never reused, so WM_COMMAND's LOWORD finds exactly one handler.
    const int id = next_id_++;
    const HWND control =
        CreateWindowExW(ex_style, window_class, utf16(text).c_str(), style, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // No redraw here, because no layout has placed the control yet.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->get(role)), FALSE);
    controls_.emplace_back(control, role);
    return control;
}

void ToolWindow::on_command(HWND control, std::function<void(WORD)> handler) {
    // Keyed by control id; a second handler for the same control replaces the first.
    commands_[GetDlgCtrlID(control)] = std::move(handler);
}

// A name used twice keeps the later control.
void ToolWindow::set_name(HWND control, std::string name) { names_[std::move(name)] = control; }

void ToolWindow::make_job(BackgroundJob::Progress on_progress, std::function<void()> on_over) {
    job_ = std::make_unique<BackgroundJob>(
        [window = window_](bool on) {
            if (on) {
                SetTimer(window, JOB_TIMER_ID, BACKGROUND_JOB_POLL_MS, nullptr);
            } else {
                KillTimer(window, JOB_TIMER_ID);
            }
        },
        std::move(on_progress), std::move(on_over));
}

void ToolWindow::finish_building() {
    built_ = true;
    // The window is sized and centred before its first layout, so lay_out sees the final client
    // area.
    const RECT frame = centred_frame();
    SetWindowPos(window_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out();
}

void ToolWindow::set_layout(layout::NodePtr top, AreaPlacer middle, layout::NodePtr bottom) {
    top_ = std::move(top);
    middle_ = std::move(middle);
    bottom_ = std::move(bottom);
}

void ToolWindow::lay_out() {
    RECT client{};
    GetClientRect(window_, &client);
    // Nothing is placed before finish_building, without a layout, or for an empty client area.
    // bottom_ and middle_ are used unchecked once top_ is set.
    if (!built_ || !top_ || client.right == 0 || client.bottom == 0) return;
    const layout::Scale scale{static_cast<int>(GetDpiForWindow(window_))};
    const int pad = scale(PAD);
    const int width = client.right - 2 * pad;
    const int top = top_->preferred(scale).height;
    const int bottom = bottom_->preferred(scale).height;
    top_->place({pad, pad, width, top}, scale);
    bottom_->place({pad, client.bottom - pad - bottom, width, bottom}, scale);
    // The middle area spans the room between top and bottom, with GAP on each side. For example,
    // at 96 DPI with a client height of 400, top 30 and bottom 28: middle_y = 12+30+8 = 50, and
    // height = 400-12-28-8-50 = 302. A window too short for this gives the middle a height of 0.
    const int middle_y = pad + top + scale(GAP);
    middle_({pad, middle_y, width, std::max<int>(0, client.bottom - pad - bottom - scale(GAP) - middle_y)}, scale);
    laid_out();
}

void ToolWindow::show_raised() {
    // A minimized window is restored rather than just shown.
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
}

LRESULT ToolWindow::on_notify(const NMHDR&) { return 0; }

// A job keeps running after the window is closed only until it sees the stop.
void ToolWindow::on_close() {
    if (busy()) job_->stop();
    ShowWindow(window_, SW_HIDE);
}

// The window's size for its client area at the window's DPI, centred on the owner.
RECT ToolWindow::centred_frame() const {
    const UINT dpi = GetDpiForWindow(window_);
    // For example, a client96 of 600×400 at 144 DPI becomes 900×600 before the frame is added
    // around it.
    RECT frame{0, 0, MulDiv(client96_.cx, static_cast<int>(dpi), 96), MulDiv(client96_.cy, static_cast<int>(dpi), 96)};
    AdjustWindowRectExForDpi(&frame, WINDOW_STYLE, FALSE, 0, dpi);
    RECT around{};
    GetWindowRect(owner_, &around);
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    // Centred on the owner's window rect, and clamped so the frame never starts left of or above
    // 0.
    const int x = std::max<int>(0, (around.left + around.right - w) / 2);
    const int y = std::max<int>(0, (around.top + around.bottom - h) / 2);
    return {x, y, x + w, y + h};
}

void ToolWindow::on_dpi_changed(UINT dpi, const RECT& suggested) {
    // The controls get the new fonts before the assignment deletes the old ones, so no control is
    // left holding a deleted font.
    fonts_ = refont_controls(dpi, controls_);
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out();
}

LRESULT CALLBACK ToolWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = window_object<ToolWindow>(window, message, lparam);
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    // CreateWindowExW has not returned yet, and messages during creation already need the handle.
    if (message == WM_NCCREATE) self->window_ = window;
    return self->handle_message(message, wparam, lparam);
}

LRESULT ToolWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        const auto found = commands_.find(LOWORD(wparam));
        // A non-zero lparam means a control sent the command; menu and accelerator commands have
        // lparam 0 and are ignored. The handler receives the notification code.
        if (lparam != 0 && found != commands_.end()) found->second(HIWORD(wparam));
        return 0;
    }
    case WM_NOTIFY:
        // lparam points at the NMHDR that heads every WM_NOTIFY.
        return built_ ? on_notify(*reinterpret_cast<const NMHDR*>(lparam)) : 0;
    case WM_TIMER:
        if (wparam == JOB_TIMER_ID && job_) job_->poll();
        return 0;
    case WM_SIZE:
        // Minimizing is skipped, because it shrinks the client area to nothing.
        if (built_ && wparam != SIZE_MINIMIZED) lay_out();
        return 0;
    case WM_DPICHANGED:
        // HIWORD is the new DPI, and lparam holds the rectangle the system suggests for it.
        if (built_) on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_CLOSE:
        // WM_CLOSE never reaches DefWindowProcW, so closing never destroys the window. Before it
        // is built, closing does nothing.
        if (built_) on_close();
        return 0;
    case WM_NCDESTROY: {
        // window_ is nulled so the destructor won't destroy the handle again, and the user data is
        // cleared before the default handling.
        const HWND window = std::exchange(window_, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

}  // namespace tamsel::win32
