#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "ui_win32/control_host.h"
#include "ui_win32/layout.h"

namespace tamsel::win32 {

// The window's controls with the looks and sizes of the Qt window. Distances are in 96-DPI
// units and scaled by the control's own DPI whenever it is measured, so a move to another
// monitor only needs a new layout.

struct Control {
    HWND hwnd;
    layout::NodePtr node;
};

// A one-line label at least `min_chars` average characters wide.
Control plain_label(ControlHost& host, std::string_view text, int min_chars = 0);
// A one-line label as wide as its text that ends in "…" when given less, such as the
// explanation at the end of a row.
Control note_label(ControlHost& host, std::string_view text);
// The bold heading inside the rule and plan groups.
Control section_label(ControlHost& host, std::string_view text);
// Labels that show a field: plain, or the quieter hint (the plan summary and the progress
// detail line), which has a little more room above and below.
enum class LabelLook { Plain, Hint };
// A one-line label that takes the width it is given whatever its text, so a text that changes
// while a backup runs never moves anything else; what does not fit ends in "…". With
// `path_text` the "…" goes in the middle and the end of a path stays readable.
Control value_label(ControlHost& host, LabelLook look, bool path_text = false);
// The same for a text of up to `lines` lines wrapped at the width it is given: its height stays
// that of `lines` lines, and a line that does not fit whole is left out.
Control lines_label(ControlHost& host, int lines, LabelLook look);
Control push_button(ControlHost& host, std::string_view text, int min_chars, std::function<void()> on_click);
Control check_box(ControlHost& host, std::string_view text);
Control radio_button(ControlHost& host, std::string_view text);
// An entry `chars` average characters wide; with 0 it takes the width it is given.
Control edit_box(ControlHost& host, int chars);
// A whole-number entry `chars` average characters wide with up and down arrows at its right,
// stepping from `low` to `high`; the entry is the control that holds the number.
Control spin_box(ControlHost& host, int chars, int low, int high);
Control progress_bar(ControlHost& host);
// A control that takes all the room it is given, such as a tree or a list.
Control filling_control(ControlHost& host, const wchar_t* window_class, DWORD style);
// A date-and-time picker in the custom `format`, as wide as `sample` shown in it.
Control date_time_picker(ControlHost& host, const wchar_t* format, std::string_view sample);
Control separator_line(ControlHost& host);

// A frame with a title round other controls: begun before them, so it comes first in the
// window's order; framed once its content is laid out.
HWND begin_group(ControlHost& host, std::string_view title);
layout::NodePtr group_frame(HWND group, layout::NodePtr content);

// `v96` in the device pixels of the control's monitor.
int scaled(HWND control, int v96);

// An empty item, to take the extra width of a row.
layout::NodePtr spacer();
// A progress bar that only shows that something runs, or is a plain bar again.
void set_marquee(HWND bar, bool on);

}  // namespace tamsel::win32
