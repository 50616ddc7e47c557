/*
 * Implements the probe helpers by sending controls the messages the common controls answer,
 * converting text between UTF-8 and UTF-16 at the edges. It also drives this thread's message
 * queue, so posted work and timers run inside a test.
 */
#include "win32_probe.h"

#include <commctrl.h>

#include "ui_win32/utf16.h"

namespace tamsel::testing {

std::string text_of(HWND control) { return win32::window_text(control); }

void type_into(HWND edit, const std::string& text) { win32::set_window_text(edit, text); }

void click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

bool is_checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

int progress_of(HWND bar) { return static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0)); }

int list_rows(HWND list) { return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

std::string list_cell(HWND list, int row, int column) {
    // Cell text longer than the 256-character buffer comes back cut short.
    wchar_t text[256]{};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 256;
    // The row goes in wParam and the column through iSubItem.
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return win32::utf8(text);
}

void select_list_row(HWND list, int row) {
    LVITEMW state{};
    // The mask limits the change to these two bits, and setting both mimics a user's click on the
    // row.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
}

RECT client_rect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT rect_in_parent(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // The two POINTs are the rectangle's corners, mapped from screen to parent client coordinates.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

int width_of(const RECT& rect) { return rect.right - rect.left; }
int height_of(const RECT& rect) { return rect.bottom - rect.top; }

int text_width(HWND control) {
    const std::wstring text = win32::utf16(text_of(control));
    const HDC dc = GetDC(control);
    // The control's own font is selected so the measured extent matches the drawn text; the old
    // object is put back before the DC is released.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return extent.cx;
}

std::vector<ChildControl> child_controls(HWND window) {
    std::vector<ChildControl> controls;
    // Only direct children are walked, in Z order through their siblings.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[64] = {};
        GetClassNameW(child, name, 64);
        controls.push_back({name, text_of(child), child});
    }
    return controls;
}

void pump_messages() {
    MSG message;
    // PM_REMOVE drains the queue and returns as soon as it is empty, without waiting.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // `done` is checked before the limit, so a condition that already holds returns true even
        // with a zero limit.
        if (std::chrono::steady_clock::now() > end) return false;
        // Waiting at most 20 ms for input keeps the loop from spinning while still rechecking
        // `done` often.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        pump_messages();
    }
    return true;
}

}  // namespace tamsel::testing
