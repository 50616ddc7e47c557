#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "app/field.h"
#include "ui_win32/control_host.h"

namespace tamsel::win32 {

// Two-way bindings between controls and the app's fields. Listeners hold only window
// handles, so a field that outlives its control changes nothing; a control's notifications
// end with the control.

void bind_edit(ControlHost& host, HWND edit, Field<std::string>& field);
void bind_check_box(ControlHost& host, HWND box, Field<bool>& field);
// A number entry: a whole number from `low` to `high` typed or stepped into it goes to the
// field at once; anything else leaves the field as it was and is replaced by the field's
// value when the entry loses the keyboard.
void bind_number_entry(ControlHost& host, HWND entry, Field<int>& field, int low, int high);
// Each button stands for one value of the field; choosing it writes that value. A value no
// button stands for shows none chosen.
void bind_radio_group(ControlHost& host, const std::vector<std::pair<HWND, std::string>>& choices,
                      Field<std::string>& field);

// One-way: the control shows the field. A label asks its window for a new layout, since
// its size follows its text.
void bind_label(HWND label, Field<std::string>& field);
void bind_progress(HWND bar, Field<int>& field);
void bind_enabled(HWND control, Field<bool>& field);

// Posted to a label's parent when the label's text changed; the parent lays itself out again.
inline constexpr UINT WM_TAMSEL_RELAYOUT = WM_APP + 1;

}  // namespace tamsel::win32
