/*
 * Implements the main window as the app's shell. The constructor registers the class, builds the
 * menu bar and creates the window, passing this object so window_proc can route messages to
 * handle. build_ui has the group builders create controls through add_control, which gives each an
 * id, a font and, for frames, a place in groups_. It then wraps their layout nodes in a padded
 * column that lay_out places for the current size, DPI and scroll offset. Control notifications
 * reach handlers registered by id through on_command, menu ids reach the app through the map built
 * with the menu, and closing defers to the app once build_ui has run.
 */
#include "ui_win32/main_window.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "ui_win32/field_binding.h"
#include "ui_win32/folder_picker.h"
#include "ui_win32/menu_bar.h"
#include "ui_win32/path_drops.h"
#include "ui_win32/picture_icon.h"
#include "ui_win32/utf16.h"
#include "ui_win32/vertical_scroll.h"
#include "ui_win32/window_class.h"

namespace tamsel::win32 {
namespace {

// Without WS_CLIPCHILDREN: the group frames are drawn through, so the window's own background
// must show inside them.
constexpr DWORD WINDOW_STYLE = WS_OVERLAPPEDWINDOW;
// Paddings, gaps and the scroll step are in 96-DPI units and are scaled to the window's DPI,
// through layout::Scale or MulDiv, before use.
constexpr int OUTER_PAD_X = 14;
constexpr int OUTER_PAD_Y = 12;
constexpr int GROUP_GAP = 10;
constexpr int MIDDLE_GAP = 16;  // between the rule group and the plan group
constexpr int SCROLL_LINE = 20;  // one step of the scroll bar's arrows and of the wheel
// Menu item ids, far above the controls' ids.
constexpr UINT FIRST_MENU_ID = 40000;

// A group frame is a BUTTON-class window whose style type bits equal BS_GROUPBOX. Only these are
// kept in groups_ and pushed under the other controls.
bool is_group_box(const wchar_t* window_class, DWORD style) {
    return std::wstring_view(window_class) == L"BUTTON" && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The work area leaves out the taskbar. The monitor nearest the window is used even when the
// window lies on no monitor.
RECT work_area(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// Each child's rectangle in the window's client coordinates, in the children's order.
std::vector<RECT> child_rects(HWND window) {
    std::vector<RECT> rects;
    // lay_out pairs two of these lists by index, so both walks must meet the same children in the
    // same order.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // Mapping two points converts both corners of the screen rectangle into client
        // coordinates.
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&rect), 2);
        rects.push_back(rect);
    }
    return rects;
}

// Gives the name each entry was registered under with set_name; focus_field finds the entry by
// this name.
const char* entry_name(FieldId field) {
    switch (field) {
    case FieldId::Time1: return "time_entry_0";
    case FieldId::Time2: return "time_entry_1";
    case FieldId::Time3: return "time_entry_2";
    case FieldId::Interval: return "interval_entry";
    case FieldId::Delay: return "delay_entry";
    case FieldId::CheckInterval: return "check_interval_entry";
    }
    // Reached only for a value outside the listed fields.
    return "";
}

}  // namespace

// The menu bar comes with the window, so every size asked of the window already leaves room for it.
MainWindow::MainWindow() {
    // COLOR_BTNFACE + 1 is the system-colour brush form. It paints the face colour that must show
    // inside the drawn-through frames.
    register_window_class(MAIN_WINDOW_CLASS, window_proc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    MenuBar menu = build_menu_bar(menu_bar_model(), FIRST_MENU_ID);
    menu_commands_ = std::move(menu.commands);
    // Passing this as the creation parameter lets window_proc tie the handle to this object. The
    // WM_NCCREATE branch sets window_ while creation is still running, before CreateWindowExW
    // returns.
    window_ = CreateWindowExW(0, MAIN_WINDOW_CLASS, L"", WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, menu.handle, GetModuleHandleW(nullptr), this);
    // set_icons needs window_ to read the DPI, so it must come after creation.
    set_icons();
}

MainWindow::~MainWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
    if (big_icon_ != nullptr) DestroyIcon(big_icon_);
    if (small_icon_ != nullptr) DestroyIcon(small_icon_);
}

// Icons are drawn at the system icon sizes for the window's DPI. The new ones are sent before the
// old ones are destroyed, so the window never holds a destroyed icon. This also runs again on each
// DPI change.
void MainWindow::set_icons() {
    const HICON big = picture_icon(GetSystemMetricsForDpi(SM_CXICON, dpi()));
    const HICON small = picture_icon(GetSystemMetricsForDpi(SM_CXSMICON, dpi()));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (big_icon_ != nullptr) DestroyIcon(big_icon_);
    if (small_icon_ != nullptr) DestroyIcon(small_icon_);
    big_icon_ = big;
    small_icon_ = small;
}

UINT MainWindow::dpi() const { return GetDpiForWindow(window_); }

SIZE MainWindow::frame_size_for_client(int width96, int height96) const {
    // The client size is scaled from 96-DPI units, for example 500 at 144 DPI gives MulDiv(500,
    // 144, 96) = 750 pixels. The rectangle is then grown by the frame, the caption and the menu
    // bar, when there is one.
    RECT rect{0, 0, MulDiv(width96, static_cast<int>(dpi()), 96), MulDiv(height96, static_cast<int>(dpi()), 96)};
    AdjustWindowRectExForDpi(&rect, WINDOW_STYLE, GetMenu(window_) != nullptr, 0, dpi());
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void MainWindow::configure_window(const std::string& title, int width, int height, int min_width, int min_height) {
    set_window_text(window_, title);
    min_client96_ = {min_width, min_height};
    const RECT area = work_area(window_);
    const SIZE wanted = frame_size_for_client(width, height);
    // A screen smaller than the window gets the window at the screen's size.
    const int w = std::min<int>(wanted.cx, area.right - area.left);
    const int h = std::min<int>(wanted.cy, area.bottom - area.top);
    // The window is centred in the work area, for example a 1920-pixel-wide area and a 1200-pixel
    // window give a left edge at area.left + 360.
    SetWindowPos(window_, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Only the least tracking size is set, capped to the work area so a small screen can still hold
// the window; the largest size is left to the system.
void MainWindow::fill_min_max(MINMAXINFO& info) const {
    const RECT area = work_area(window_);
    const SIZE least = frame_size_for_client(min_client96_.cx, min_client96_.cy);
    info.ptMinTrackSize.x = std::min<LONG>(least.cx, area.right - area.left);
    info.ptMinTrackSize.y = std::min<LONG>(least.cy, area.bottom - area.top);
}

// The fonts depend on the window's DPI, so they can only be made once the window exists. They must
// be made before build_ui, whose add_control calls use fonts_.
void MainWindow::init_style() { fonts_ = std::make_unique<UiFonts>(dpi()); }

void MainWindow::build_ui(App& app) {
    app_ = &app;
    layout::NodePtr paths = build_path_group(app, *this, path_targets_);
    layout::NodePtr rules = build_rule_group(app, *this);
    layout::NodePtr plan = build_schedule_group(app, *this);
    layout::NodePtr actions = build_action_group(app, *this);
    const auto margins = [](layout::Scale scale) {
        return layout::Margins{scale(OUTER_PAD_X), scale(OUTER_PAD_Y), scale(OUTER_PAD_X), scale(OUTER_PAD_Y)};
    };
    // The paths group, a row holding the rules and plan groups, and the actions group stack in one
    // column, each with GROUP_GAP below it. The rules and plan groups both stretch and fill the
    // row's height. The root inset's placer does nothing, since it has no frame of its own.
    root_ = layout::inset(layout::column({
                              {paths, 0, GROUP_GAP, true},
                              {layout::row({{rules, 0, true, layout::VAlign::Fill},
                                            {plan, MIDDLE_GAP, true, layout::VAlign::Fill}}),
                               0, GROUP_GAP, true},
                              {actions, 0, GROUP_GAP, true},
                          }),
                          margins, [](layout::Rect) {});
    // Frames go under the controls they surround, an outer frame under an inner one, so
    // painting a frame never covers a control.
    for (auto group = groups_.rbegin(); group != groups_.rend(); ++group) {
        // groups_ holds frames in creation order. Sending each to the bottom from last to first
        // leaves the earliest-created frame lowest of all.
        SetWindowPos(*group, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // The window opens with the keyboard in its first entry, the source folder.
    last_focus_ = GetNextDlgTabItem(window_, nullptr, FALSE);
    lay_out();
}

// A window lower than the groups scrolls them; the menu bar stays, being outside the client area.
void MainWindow::lay_out() {
    RECT client{};
    GetClientRect(window_, &client);
    // There is nothing to place before build_ui, or while the client area has no width or no
    // height.
    if (!root_ || client.right == 0 || client.bottom == 0) return;
    const layout::Scale scale{static_cast<int>(dpi())};
    const int content = root_->preferred(scale).height;
    // The scroll bar is fitted to the content's preferred height, and the current scroll offset
    // comes back.
    const int top = fit_scroll_bar(window_, content, client.bottom);
    GetClientRect(window_, &client);  // the bar takes its width from the client area
    const std::vector<RECT> before = child_rects(window_);
    // The root starts at minus the offset, so scrolling moves every control up. It is at least as
    // tall as the client area, so spare height lies below the groups. For example, content 900,
    // client 600 and offset 300 give y = -300 and height 900.
    root_->place({0, -top, client.right, std::max<int>(client.bottom, content)}, scale);
    const std::vector<RECT> after = child_rects(window_);
    // Frames are drawn through, so a control that moved is redrawn with all it covered before
    // and covers now; nothing else is, so a backup's changing texts do not make the window blink.
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (EqualRect(&before[i], &after[i])) continue;
        RECT area{};
        UnionRect(&area, &before[i], &after[i]);
        RedrawWindow(window_, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void MainWindow::keep_in_view(HWND control) {
    // Only the window's own direct children are scrolled to.
    if (control == nullptr || GetParent(control) != window_) return;
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&rect), 2);
    const int top = scroll_top(window_);
    // Adding the scroll offset turns the client rectangle into content coordinates. Layout is
    // redone only when scroll_to_show reports that the offset moved.
    if (scroll_to_show(window_, rect.top + top, rect.bottom + top)) lay_out();
}

bool MainWindow::build_optional_dnd(App& app) {
    // Each path entry gets a subclass that accepts dropped files. The result is true whatever the
    // installs do.
    for (const PathTarget& target : path_targets_) install_path_drop(target, app);
    return true;
}

void MainWindow::show_warning(const std::string& title, const std::string& text) {
    MessageBoxW(window_, utf16(text).c_str(), utf16(title).c_str(), MB_OK | MB_ICONWARNING);
}

bool MainWindow::ask_yes_no(const std::string& title, const std::string& text) {
    return MessageBoxW(window_, utf16(text).c_str(), utf16(title).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void MainWindow::show_info(const std::string& title, const std::string& text) {
    MessageBoxW(window_, utf16(text).c_str(), utf16(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

// One window each, opened again and raised on each choice of its menu item.
void MainWindow::open_tool_window(MenuCommand command) {
    if (app_ == nullptr) return;
    switch (command) {
    case MenuCommand::Restore:
        // Each tool window is made on first use and kept, so a later choice reopens the same
        // window.
        if (!restore_window_) restore_window_ = std::make_unique<RestoreWindow>(window_, *this);
        return restore_window_->open_root(app_->dst_var.get(), app_->src_var.get());
    case MenuCommand::Cleanup:
        if (!cleanup_window_) cleanup_window_ = std::make_unique<CleanupWindow>(window_, *app_, *this);
        return cleanup_window_->open();
    case MenuCommand::History:
        if (!run_history_window_) run_history_window_ = std::make_unique<RunHistoryWindow>(window_, *app_);
        return run_history_window_->open();
    case MenuCommand::About:
        // Nothing is opened here for About.
        return;
    }
}

std::string MainWindow::choose_folder(const std::string& title, const std::string& start_folder) {
    return pick_folder(window_, title, start_folder);
}

void MainWindow::focus_field(FieldId field) {
    // The field's entry is found by its registered name; a field with no such entry is ignored.
    const HWND entry = control(entry_name(field));
    if (entry == nullptr) return;
    last_focus_ = entry;
    keep_in_view(entry);
    SetFocus(entry);
    // Selecting from 0 to -1 selects the whole text, so typing replaces it.
    SendMessageW(entry, EM_SETSEL, 0, -1);
}

void MainWindow::withdraw() {
    // placed_by_app_ tells show_at_start that the app has already chosen how the window shows, so
    // start-up leaves it alone.
    placed_by_app_ = true;
    ShowWindow(window_, SW_HIDE);
}

void MainWindow::minimise() {
    placed_by_app_ = true;
    ShowWindow(window_, SW_MINIMIZE);
}

void MainWindow::show_normal() {
    placed_by_app_ = true;
    // A minimised window needs SW_RESTORE, since SW_SHOW would leave it minimised.
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
    SetFocus(last_focus_ != nullptr ? last_focus_ : window_);
}

void MainWindow::set_stay_on_top(bool on) {
    SetWindowPos(window_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::destroy() {
    placed_by_app_ = true;
    // destroyed_ is set before DestroyWindow so run_messages stops even if no later message
    // arrives.
    destroyed_ = true;
    DestroyWindow(window_);
}

void MainWindow::show_at_start() {
    if (placed_by_app_) return;
    // SW_SHOWDEFAULT takes the show state the starting process asked for.
    ShowWindow(window_, SW_SHOWDEFAULT);
    UpdateWindow(window_);
}

HWND MainWindow::add_control(const wchar_t* window_class, std::string_view text, DWORD style, DWORD ex_style,
                             FontRole role) {
    // The id goes in as the child's HMENU, which is how WM_COMMAND later names the control. Ids
    // count up from 100.
    const int id = next_id_++;
    const HWND control =
        CreateWindowExW(ex_style, window_class, utf16(text).c_str(), style, 0, 0, 0, 0, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // The font is set without redrawing; fonts_ must already exist, so init_style comes first.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->get(role)), FALSE);
    // The role is kept so refont_controls can give each control its font again at a new DPI.
    controls_.emplace_back(control, role);
    if (is_group_box(window_class, style)) groups_.push_back(control);
    return control;
}

void MainWindow::on_command(HWND control, std::function<void(WORD)> handler) {
    // Handlers are keyed by control id; registering a control again replaces its handler.
    commands_[GetDlgCtrlID(control)] = std::move(handler);
}

// A name given twice points to the later control.
void MainWindow::set_name(HWND control, std::string name) { names_[std::move(name)] = control; }

HWND MainWindow::control(const std::string& name) const {
    const auto found = names_.find(name);
    return found == names_.end() ? nullptr : found->second;
}

void MainWindow::on_menu_command(UINT id) {
    const auto found = menu_commands_.find(id);
    if (app_ != nullptr && found != menu_commands_.end()) app_->on_menu(found->second);
}

void MainWindow::on_dpi_changed(UINT new_dpi, const RECT& suggested) {
    fonts_ = refont_controls(new_dpi, controls_);
    set_icons();
    // The window takes the rectangle the system suggests for the new DPI. lay_out then runs even
    // if the size did not change, so the new fonts and scale are applied.
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    lay_out();
}

LRESULT CALLBACK MainWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = window_object<MainWindow>(window, message, lparam);
    // WM_GETMINMAXINFO comes before WM_NCCREATE, when nothing is known yet.
    if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    // window_ is set on the first message that carries this object, so handle has a handle to pass
    // to DefWindowProcW during creation.
    if (message == WM_NCCREATE) self->window_ = window;
    return self->handle(message, wparam, lparam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        // A control names itself in lparam; a menu item does not.
        if (lparam == 0) {
            on_menu_command(LOWORD(wparam));
            return 0;
        }
        // An edit that takes the focus, by keyboard or mouse, is scrolled into view before its
        // handler runs.
        if (HIWORD(wparam) == EN_SETFOCUS) keep_in_view(reinterpret_cast<HWND>(lparam));
        const auto found = commands_.find(LOWORD(wparam));
        if (found != commands_.end()) found->second(HIWORD(wparam));
        return 0;
    }
    case WM_VSCROLL:
        // One arrow step is SCROLL_LINE scaled, for example 20 at 144 DPI gives 30 pixels.
        if (scroll_by_request(window_, LOWORD(wparam), MulDiv(SCROLL_LINE, static_cast<int>(dpi()), 96))) lay_out();
        return 0;
    case WM_MOUSEWHEEL:
        if (scroll_by_wheel(window_, GET_WHEEL_DELTA_WPARAM(wparam), MulDiv(SCROLL_LINE, static_cast<int>(dpi()), 96))) {
            lay_out();
        }
        return 0;
    case WM_SIZE:
        // Minimising leaves no client area, so layout waits for the restore.
        if (wparam != SIZE_MINIMIZED) lay_out();
        return 0;
    case WM_TAMSEL_RELAYOUT: {
        // Several labels change in one pass of the event pump; one layout serves them all.
        MSG pending;
        // Queued copies of the request are taken off the queue, so the layout below serves them
        // all.
        while (PeekMessageW(&pending, window_, WM_TAMSEL_RELAYOUT, WM_TAMSEL_RELAYOUT, PM_REMOVE)) {
        }
        lay_out();
        return 0;
    }
    case WM_GETMINMAXINFO:
        fill_min_max(*reinterpret_cast<MINMAXINFO*>(lparam));
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_ACTIVATE:
        // A plain window does not keep its focused control the way a dialog does.
        if (LOWORD(wparam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (IsChild(window_, focus)) last_focus_ = focus;
        } else if (last_focus_ != nullptr) {
            SetFocus(last_focus_);
        }
        return 0;
    case WM_CLOSE:
        // Before build_ui there is no app to ask, so the window destroys itself.
        if (app_ != nullptr) {
            app_->on_close();
        } else {
            destroy();
        }
        return 0;
    case WM_DESTROY:
        // This also covers destruction that does not go through destroy(), such as the destructor.
        destroyed_ = true;
        return 0;
    case WM_NCDESTROY: {
        // window_ is cleared so the destructor does not destroy the window twice. The userdata
        // pointer is cleared so later messages for this handle no longer reach this object.
        const HWND window = std::exchange(window_, nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wparam, lparam);
    }
    default:
        return DefWindowProcW(window_, message, wparam, lparam);
    }
}

}  // namespace tamsel::win32
