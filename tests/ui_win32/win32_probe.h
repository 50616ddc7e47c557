#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tamsel::testing {

// What a test reads from and does to real Win32 controls, as a user's input would.

std::string text_of(HWND control);
void type_into(HWND edit, const std::string& text);  // as typing does: the text changes, EN_CHANGE follows
void click(HWND button);                              // BM_CLICK: a press and release of the mouse
bool is_checked(HWND button);
int progress_of(HWND bar);
// A report list's row count and the text of one of its cells.
int list_rows(HWND list);
std::string list_cell(HWND list, int row, int column);
void select_list_row(HWND list, int row);
RECT client_rect(HWND window);
// A child's rectangle in its parent's client coordinates.
RECT rect_in_parent(HWND child);
int width_of(const RECT& rect);
// The width of the control's text on one line in the control's font.
int text_width(HWND control);
int height_of(const RECT& rect);

struct ChildControl {
    std::wstring window_class;
    std::string text;
    HWND handle;
};
std::vector<ChildControl> child_controls(HWND window);

// Handles the messages waiting for this thread.
void pump_messages();
// Handles messages until `done` says so or `limit` has passed; false on the limit.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

}  // namespace tamsel::testing
