/*
 * Builds and reads a whole-number entry with up-down arrows beside it. The entry's text is the
 * only value. The arrows are buddied to the entry but get no UDS_SETBUDDYINT, so they never write
 * it themselves. Instead, spin_step reads the entry, moves the number and writes it back.
 * spin_value parses and bounds the text, and set_spin_value writes a number, showing the zero text
 * in place of 0.
 */
#include "ui_win32/spin_box.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "schedule/white_space.h"
#include "ui_win32/control_kit.h"
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

SpinBox spin_box(ControlHost& host, int chars, int max, std::string zero_text) {
    const Control entry = edit_box(host, chars);
    // ES_NUMBER is added after creation, so the entry accepts only digit keys.
    SetWindowLongPtrW(entry.hwnd, GWL_STYLE, GetWindowLongPtrW(entry.hwnd, GWL_STYLE) | ES_NUMBER);
    const HWND arrows = host.add_control(UPDOWN_CLASSW, "", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(entry.hwnd), 0);
    // The arrows' range is 0 to max, matching the bounds spin_value keeps.
    SendMessageW(arrows, UDM_SETRANGE32, 0, max);
    // The arrows are as wide as the system's vertical scroll bar at their window's DPI, and
    // stretch to the row's height.
    const layout::NodePtr arrows_node = layout::leaf(
        [arrows] { return layout::Size{GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(arrows)), 0}; },
        [arrows](layout::Rect r) {
            SetWindowPos(arrows, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
        });
    return {entry.hwnd, arrows, layout::row({{entry.node}, {arrows_node, 0, false, layout::VAlign::Fill}}), max,
            std::move(zero_text)};
}

int spin_value(const SpinBox& box) {
    const std::string text = trim_white_space(window_text(box.entry));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Too many digits for an int reads as max; for example, "99999999999" gives max.
    if (error == std::errc::result_out_of_range) return box.max;
    // Empty text, the zero text and trailing junk all read as 0; for example, "12a" gives 0. A
    // leading minus parses but is then clamped to 0.
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    return std::clamp(value, 0, box.max);
}

void set_spin_value(const SpinBox& box, int value) {
    // The zero text written here reads back as 0 through spin_value, so the pair round-trips.
    set_window_text(box.entry, value == 0 && !box.zero_text.empty() ? box.zero_text : std::to_string(value));
}

// The arrows keep no number of their own: each step starts from what the entry shows.
bool spin_step(const SpinBox& box, const NMHDR& header) {
    if (header.hwndFrom != box.arrows || header.code != UDN_DELTAPOS) return false;
    const auto& step = reinterpret_cast<const NMUPDOWN&>(header);
    // For example, an entry showing 5 with iDelta +1 becomes 6, while an entry already at max
    // stays at max.
    set_spin_value(box, std::clamp(spin_value(box) + step.iDelta, 0, box.max));
    return true;
}

}  // namespace tamsel::win32
