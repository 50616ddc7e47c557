#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "ui_win32/control_host.h"
#include "ui_win32/layout.h"

namespace tamsel::win32 {

// A whole number from 0 to `max` in an entry with up and down arrows beside it; at 0 it shows
// `zero_text` when there is one ("不限"). The window passes the arrows' notifications on.
struct SpinBox {
    HWND entry;
    HWND arrows;
    layout::NodePtr node;
    int max;
    std::string zero_text;
};

SpinBox spin_box(ControlHost& host, int chars, int max, std::string zero_text);
// What the entry holds: its digits up to `max`; the zero text, or anything else, is 0.
int spin_value(const SpinBox& box);
void set_spin_value(const SpinBox& box, int value);
// One step of the arrows (UDN_DELTAPOS): true when the notification was this box's.
bool spin_step(const SpinBox& box, const NMHDR& header);

}  // namespace tamsel::win32
