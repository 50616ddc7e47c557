/*
 * Creates Win32 child controls through a ControlHost and pairs each with a layout leaf that
 * measures the control and moves it with SetWindowPos. The measurements run each time the layout
 * asks, so changes of text, font or DPI are picked up. Padding constants are 96-DPI pixels and go
 * through scaled(). FontDc selects a control's font into a temporary device context for text
 * extents and metrics. Group frames add margins for the group box's title and border, and spin
 * boxes place an up-down control beside their entry.
 */
#include "ui_win32/control_kit.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "ui_win32/utf16.h"

namespace tamsel::win32 {
namespace {

// Every control made here is a visible child window.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr int LABEL_PAD_Y = 2;
constexpr int HINT_PAD_Y = 3;
constexpr int BUTTON_PAD_X = 10;
constexpr int BUTTON_PAD_Y = 6;
constexpr int CHECK_GAP = 6;       // between the box and its text
constexpr int CHECK_PAD_Y = 2;
constexpr int ENTRY_FRAME_X = 10;  // frame and inner margin round an entry's text
constexpr int ENTRY_FRAME_Y = 8;
constexpr int PROGRESS_HEIGHT = 20;
constexpr int SEPARATOR_HEIGHT = 2;
constexpr int GROUP_PAD_X = 12;
constexpr int GROUP_PAD_Y = 10;
// All paddings above are in 96-DPI pixels and are scaled at measurement time.
constexpr int GROUP_FRAME = 1;

// A device context holding the control's own font, released on every way out.
class FontDc {
public:
    // The font comes from WM_GETFONT; the object it replaces is kept so it can be selected back.
    explicit FontDc(HWND control)
        : control_(control),
          dc_(GetDC(control)),
          old_(SelectObject(dc_, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)))) {}
    ~FontDc() {
        // The original object goes back in before the release, so the control's font is not left
        // selected in a released device context.
        SelectObject(dc_, old_);
        ReleaseDC(control_, dc_);
    }
    FontDc(const FontDc&) = delete;
    FontDc& operator=(const FontDc&) = delete;
    HDC get() const { return dc_; }

    TEXTMETRICW metrics() const {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        return tm;
    }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_;
};

// Hint labels get 3 pixels of padding above and below, the other looks 2.
int pad_of(LabelLook look) { return look == LabelLook::Hint ? HINT_PAD_Y : LABEL_PAD_Y; }

std::wstring text_of(HWND control) { return utf16(window_text(control)); }

// The control's text on one line, at least one line high.
layout::Size text_size(HWND control) {
    const FontDc dc(control);
    const std::wstring text = text_of(control);
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    return {extent.cx, std::max<int>(extent.cy, dc.metrics().tmHeight)};
}

// Example: 10 characters in a font with tmAveCharWidth 7 give 70 pixels.
int average_chars(HWND control, int chars) { return chars * FontDc(control).metrics().tmAveCharWidth; }
int line_height(HWND control) { return FontDc(control).metrics().tmHeight; }

layout::Placer move_to(HWND control) {
    // SWP_NOZORDER keeps the control's z-order, and SWP_NOACTIVATE keeps placement from activating
    // it.
    return [control](layout::Rect r) {
        SetWindowPos(control, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
    };
}

// The measure function is kept in the leaf and runs on every layout pass.
Control with_leaf(HWND control, std::function<layout::Size()> measure, layout::Shrink shrink = layout::Shrink::No) {
    return {control, layout::leaf(std::move(measure), move_to(control), shrink)};
}

Control label_control(HWND control, int pad_y, int min_chars, layout::Shrink shrink = layout::Shrink::No) {
    return with_leaf(
        control,
        [control, pad_y, min_chars] {
            const layout::Size text = text_size(control);
            // Width is the larger of the text and min_chars average characters; height adds the
            // scaled padding top and bottom, e.g. a pad of 2 becomes 3 pixels at 144 DPI.
            return layout::Size{std::max(text.width, average_chars(control, min_chars)),
                                text.height + 2 * scaled(control, pad_y)};
        },
        shrink);
}

// As wide as the control itself says its box and text need, so a row of them wastes no room.
Control check_control(HWND control) {
    return with_leaf(control, [control] {
        const layout::Size text = text_size(control);
        const int box = GetSystemMetricsForDpi(SM_CXMENUCHECK, GetDpiForWindow(control));
        SIZE ideal{};
        // BCM_GETIDEALSIZE gives the width the check box reports it needs; if the call fails or
        // gives 0, the width is box + gap + text + 1.
        const bool told = SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)) != FALSE;
        return layout::Size{told && ideal.cx > 0 ? static_cast<int>(ideal.cx) : box + scaled(control, CHECK_GAP) + text.width + 1,
                            std::max(text.height, box) + 2 * scaled(control, CHECK_PAD_Y)};
    });
}

}  // namespace

// Example: 10 pixels at 144 DPI is MulDiv(10, 144, 96) = 15.
int scaled(HWND control, int v96) { return MulDiv(v96, static_cast<int>(GetDpiForWindow(control)), 96); }

Control plain_label(ControlHost& host, std::string_view text, int min_chars) {
    // SS_LEFTNOWORDWRAP keeps the label on one line; SS_NOPREFIX shows an ampersand as itself
    // instead of an underline marker.
    return label_control(host.add_control(L"STATIC", text, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX), LABEL_PAD_Y,
                         min_chars);
}

Control note_label(ControlHost& host, std::string_view text) {
    // Unlike a plain label, a note may wrap, ends in an ellipsis when cut, and is marked
    // Shrink::ToNothing.
    return label_control(host.add_control(L"STATIC", text, CHILD | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS), LABEL_PAD_Y, 0,
                         layout::Shrink::ToNothing);
}

Control section_label(ControlHost& host, std::string_view text) {
    return label_control(
        host.add_control(L"STATIC", text, CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, FontRole::Bold), LABEL_PAD_Y, 0);
}

Control value_label(ControlHost& host, LabelLook look, bool path_text) {
    const HWND control =
        host.add_control(L"STATIC", "", CHILD | SS_LEFT | SS_NOPREFIX | (path_text ? SS_PATHELLIPSIS : SS_ENDELLIPSIS));
    // Width measures zero, so the surrounding row decides how wide the value is; a cut-off text
    // ends in an ellipsis, or loses its middle when path_text is set.
    return with_leaf(control, [control, pad_y = pad_of(look)] {
        return layout::Size{0, text_size(control).height + 2 * scaled(control, pad_y)};
    });
}

Control lines_label(ControlHost& host, int lines, LabelLook look) {
    const HWND control = host.add_control(L"STATIC", "", CHILD | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL);
    // Height reserves `lines` lines whatever the text is; SS_EDITCONTROL wraps words as a
    // multi-line edit control would.
    return with_leaf(control, [control, lines, pad_y = pad_of(look)] {
        return layout::Size{0, lines * line_height(control) + 2 * scaled(control, pad_y)};
    });
}

Control push_button(ControlHost& host, std::string_view text, int min_chars, std::function<void()> on_click) {
    const HWND control = host.add_control(L"BUTTON", text, CHILD | WS_TABSTOP | BS_PUSHBUTTON);
    // Only BN_CLICKED runs the action; other notifications from the button are ignored.
    host.on_command(control, [on_click = std::move(on_click)](WORD code) {
        if (code == BN_CLICKED) on_click();
    });
    return with_leaf(control, [control, min_chars] {
        const layout::Size text = text_size(control);
        return layout::Size{std::max(text.width, average_chars(control, min_chars)) + 2 * scaled(control, BUTTON_PAD_X),
                            text.height + 2 * scaled(control, BUTTON_PAD_Y)};
    });
}

Control check_box(ControlHost& host, std::string_view text) {
    return check_control(host.add_control(L"BUTTON", text, CHILD | WS_TABSTOP | BS_AUTOCHECKBOX));
}

// Checked by the field it is bound to, not by the click itself.
Control radio_button(ControlHost& host, std::string_view text) {
    return check_control(host.add_control(L"BUTTON", text, CHILD | WS_TABSTOP | BS_RADIOBUTTON));
}

Control edit_box(ControlHost& host, int chars) {
    const HWND control = host.add_control(WC_EDITW, "", CHILD | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    return with_leaf(control, [control, chars] {
        // With chars 0 the width measures zero and is left to the layout; the height is one line
        // plus the frame allowance.
        return layout::Size{chars > 0 ? average_chars(control, chars) + scaled(control, ENTRY_FRAME_X) : 0,
                            line_height(control) + scaled(control, ENTRY_FRAME_Y)};
    });
}

Control spin_box(ControlHost& host, int chars, int low, int high) {
    // Registers the common-controls up-down class so that UPDOWN_CLASSW can be created below.
    const INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&classes);
    const HWND entry =
        host.add_control(WC_EDITW, "", CHILD | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER, WS_EX_CLIENTEDGE);
    // Placed by the layout beside the entry rather than inside it, so a new layout takes both along.
    const HWND arrows = host.add_control(UPDOWN_CLASSW, "", CHILD | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS);
    // With UDS_SETBUDDYINT the arrows write their value into this entry as text, within the range
    // set next.
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(entry), 0);
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
    const auto arrows_width = [arrows] { return GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(arrows)); };
    const layout::Placer place_entry = move_to(entry);
    const layout::Placer place_arrows = move_to(arrows);
    return {entry, layout::leaf(
                       [entry, chars, arrows_width] {
                           return layout::Size{average_chars(entry, chars) + scaled(entry, ENTRY_FRAME_X) + arrows_width(),
                                               line_height(entry) + scaled(entry, ENTRY_FRAME_Y)};
                       },
                       [place_entry, place_arrows, arrows_width](layout::Rect r) {
                           // If the rectangle is narrower than the arrows, the arrows take all of
                           // it and the entry gets width 0.
                           const int arrows_w = std::min(arrows_width(), r.width);
                           place_entry({r.x, r.y, r.width - arrows_w, r.height});
                           place_arrows({r.x + r.width - arrows_w, r.y, arrows_w, r.height});
                       })};
}

Control progress_bar(ControlHost& host) {
    const HWND control = host.add_control(PROGRESS_CLASSW, "", CHILD);
    // A range of 0 to 100 makes the bar's position a percentage.
    SendMessageW(control, PBM_SETRANGE32, 0, 100);
    return with_leaf(control, [control] { return layout::Size{0, scaled(control, PROGRESS_HEIGHT)}; });
}

Control filling_control(ControlHost& host, const wchar_t* window_class, DWORD style) {
    const HWND control = host.add_control(window_class, "", CHILD | WS_TABSTOP | style, WS_EX_CLIENTEDGE);
    // Measures nothing, so the layout gives it whatever room its slot has.
    return with_leaf(control, [] { return layout::Size{}; });
}

// The sample is measured in the control's font; the room right of it is the drop-down button's.
Control date_time_picker(ControlHost& host, const wchar_t* format, std::string_view sample) {
    const HWND control = host.add_control(DATETIMEPICK_CLASSW, "", CHILD | WS_TABSTOP | DTS_SHORTDATEFORMAT);
    SendMessageW(control, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format));
    return with_leaf(control, [control, sample = std::wstring(utf16(sample))] {
        const FontDc dc(control);
        SIZE extent{};
        GetTextExtentPoint32W(dc.get(), sample.c_str(), static_cast<int>(sample.size()), &extent);
        // Width is the sample text, the entry frame, a scroll-bar width for the drop-down button
        // and the button padding.
        return layout::Size{extent.cx + scaled(control, ENTRY_FRAME_X) + GetSystemMetricsForDpi(SM_CXVSCROLL, GetDpiForWindow(control)) + scaled(control, BUTTON_PAD_X),
                            line_height(control) + scaled(control, ENTRY_FRAME_Y)};
    });
}

Control separator_line(ControlHost& host) {
    const HWND control = host.add_control(L"STATIC", "", CHILD | SS_ETCHEDHORZ);
    return with_leaf(control, [control] { return layout::Size{0, scaled(control, SEPARATOR_HEIGHT)}; });
}

HWND begin_group(ControlHost& host, std::string_view title) {
    // WS_CLIPSIBLINGS keeps the group box from painting over the controls inside its frame.
    return host.add_control(L"BUTTON", title, CHILD | WS_CLIPSIBLINGS | BS_GROUPBOX);
}

layout::NodePtr group_frame(HWND group, layout::NodePtr content) {
    const auto margins = [group](layout::Scale scale) {
        // In 96-DPI units the sides are 13, the top is a line of the group's font plus 8, and the
        // bottom 11.
        const int side = scale(GROUP_PAD_X + GROUP_FRAME);
        // The title sits in the top edge of the frame; the content starts below it.
        return layout::Margins{side, line_height(group) + scale(GROUP_PAD_Y - 2), side, scale(GROUP_PAD_Y + GROUP_FRAME)};
    };
    return layout::inset(std::move(content), margins, move_to(group));
}

layout::NodePtr spacer() {
    // An empty leaf that measures and places nothing, used to pad out a row or column.
    return layout::leaf([] { return layout::Size{}; }, [](layout::Rect) {});
}

void set_marquee(HWND bar, bool on) {
    const LONG_PTR style = GetWindowLongPtrW(bar, GWL_STYLE);
    // Returns early when the style already matches `on`, so repeated calls send nothing.
    if (((style & PBS_MARQUEE) != 0) == on) return;
    // The PBS_MARQUEE style bit is set before PBM_SETMARQUEE, which only animates a bar that has
    // that style.
    SetWindowLongPtrW(bar, GWL_STYLE, on ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
    SendMessageW(bar, PBM_SETMARQUEE, on, 0);
}

}  // namespace tamsel::win32
