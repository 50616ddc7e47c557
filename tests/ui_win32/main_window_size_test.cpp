/*
 * Tests the Win32 main window at its least size. The controls must fit the width, the four groups
 * must not overlap, and the vertical scroll bar must behave. The helpers classify child controls
 * by window class and style bits: group boxes, eliding statics, and check or radio buttons that
 * need room for their box. `MainWindowLeastSizeTest` shrinks the window in SetUp, then drives
 * scrolling with WM_VSCROLL and WM_MOUSEWHEEL and reads control rectangles in client coordinates.
 */
#include <vector>

#include "window_fixture.h"

namespace tamsel::testing {
namespace {

constexpr const char* GROUP_TITLES[] = {"备份对象", "备份规则", "自动备份计划", "执行与状态"};

bool is_group(const ChildControl& child) {
    // A group box is a Button whose type bits equal BS_GROUPBOX. The masked compare keeps other
    // button types out.
    return child.window_class == L"Button" && (GetWindowLongW(child.handle, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

HWND group_titled(HWND window, const std::string& title) {
    for (const ChildControl& child : child_controls(window)) {
        if (is_group(child) && child.text == title) return child.handle;
    }
    ADD_FAILURE() << "no group " << title;
    return nullptr;
}

// A label that ends in "…" where it is cut, rather than just stopping.
bool elides(const ChildControl& child) {
    // Any SS_ELLIPSISMASK bit means the static ends its text with an ellipsis, so its width need
    // not hold the whole text.
    return child.window_class == L"Static" && (GetWindowLongW(child.handle, GWL_STYLE) & SS_ELLIPSISMASK) != 0;
}

bool has_scroll_bar(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL) != 0; }

// A check box or radio button needs its box beside the text.
int least_width(const ChildControl& child) {
    const LONG type = GetWindowLongW(child.handle, GWL_STYLE) & BS_TYPEMASK;
    // Push buttons draw only text. Every other Button type here draws a box beside it, whose width
    // comes from the control's own DPI.
    const bool boxed = child.window_class == L"Button" && type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON;
    return text_width(child.handle) +
           (boxed ? GetSystemMetricsForDpi(SM_CXMENUCHECK, GetDpiForWindow(child.handle)) : 0);
}

// The window shrunk to its least size; scripts/test-windows runs these at 150 % as well.
class MainWindowLeastSizeTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The requested 200 × 200 is below what the window allows, which leaves it at its least
        // size.
        SetWindowPos(window.handle(), nullptr, 0, 0, 200, 200, SWP_NOZORDER | SWP_NOMOVE);
        pump_messages();
    }
    void scroll(WORD request) { SendMessageW(window.handle(), WM_VSCROLL, MAKEWPARAM(request, 0), 0); }
    void turn_wheel(int notches) {
        SendMessageW(window.handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), 0);
    }
    RECT place_of(const char* name) { return rect_in_parent(control(name)); }
    int client_height() { return height_of(client_rect(window.handle())); }
};

TEST_F(MainWindowLeastSizeTest, EveryControlIsWholeInsideTheWidth) {
    ASSERT_TRUE(has_scroll_bar(window.handle()));
    const int width = width_of(client_rect(window.handle()));
    for (const ChildControl& child : child_controls(window.handle())) {
        SCOPED_TRACE(child.text);
        const RECT place = rect_in_parent(child.handle);
        EXPECT_GE(place.left, 0);
        EXPECT_LE(place.right, width);
        // Edits, group boxes and eliding labels may be narrower than their text. Every other
        // labelled control must show its text whole.
        if (!child.text.empty() && child.window_class != L"Edit" && !is_group(child) && !elides(child)) {
            EXPECT_GE(width_of(place), least_width(child)) << "its text is cut";
        }
    }
    std::vector<RECT> groups;
    for (const char* title : GROUP_TITLES) groups.push_back(rect_in_parent(group_titled(window.handle(), title)));
    for (std::size_t a = 0; a < groups.size(); ++a) {
        for (std::size_t b = a + 1; b < groups.size(); ++b) {
            RECT common{};
            // IntersectRect returns nonzero only when the two rectangles share an area.
            EXPECT_FALSE(IntersectRect(&common, &groups[a], &groups[b])) << GROUP_TITLES[a] << " overlaps " << GROUP_TITLES[b];
        }
    }
}

TEST_F(MainWindowLeastSizeTest, TheBarReachesTheStartButtonAndTheWheelComesBack) {
    const RECT paths_at_top = rect_in_parent(group_titled(window.handle(), "备份对象"));
    // At the least size, the last group starts below the client area, so the scroll bar is needed
    // to reach it.
    EXPECT_GT(place_of("btn_start").bottom, client_height()) << "the action group starts below the window";

    scroll(SB_BOTTOM);
    const RECT actions = rect_in_parent(group_titled(window.handle(), "执行与状态"));
    EXPECT_GE(place_of("btn_start").top, 0);
    EXPECT_LE(actions.bottom, client_height()) << "the last group is whole at the end";
    EXPECT_LT(rect_in_parent(group_titled(window.handle(), "备份对象")).top, 0);

    // A negative delta scrolls down, but the bar is already at its end, so nothing moves.
    turn_wheel(-1);
    EXPECT_EQ(rect_in_parent(group_titled(window.handle(), "执行与状态")).bottom, actions.bottom) << "no further than the end";
    turn_wheel(1);
    EXPECT_GT(rect_in_parent(group_titled(window.handle(), "执行与状态")).bottom, actions.bottom);
    // Fifty notches up is more than the whole range, so the first group stops exactly where it
    // started.
    turn_wheel(50);
    EXPECT_EQ(rect_in_parent(group_titled(window.handle(), "备份对象")).top, paths_at_top.top);
}

TEST_F(MainWindowLeastSizeTest, ArrowsAndPagesStepAndAGrownWindowShowsAllWithoutABar) {
    const int start = place_of("btn_start").top;
    scroll(SB_LINEDOWN);
    // One line is 20 px at 96 DPI, scaled to the window's DPI: MulDiv(20, 144, 96) = 30 at 150 %.
    EXPECT_EQ(start - place_of("btn_start").top, MulDiv(20, static_cast<int>(GetDpiForWindow(window.handle())), 96));
    const int after_line = place_of("btn_start").top;
    scroll(SB_PAGEDOWN);
    EXPECT_LT(place_of("btn_start").top, after_line);

    // With room for everything, the bar goes away and the content scrolls back to the top.
    SetWindowPos(window.handle(), nullptr, 0, 0, 4000, 4000, SWP_NOZORDER | SWP_NOMOVE);
    pump_messages();
    EXPECT_FALSE(has_scroll_bar(window.handle()));
    // 12 is the top margin at 96 DPI, which is 18 at 150 %.
    EXPECT_EQ(rect_in_parent(group_titled(window.handle(), "备份对象")).top,
              MulDiv(12, static_cast<int>(GetDpiForWindow(window.handle())), 96))
        << "back at the top once everything fits";
}

TEST_F(MainWindowLeastSizeTest, TheKeyboardInAnEntryScrolledAwayBringsItBack) {
    // Focus moves away first, so focusing the source entry below is a real change and brings the
    // entry into view.
    SetFocus(control("stale_days_entry"));  // the window opens with the keyboard in the source entry
    scroll(SB_BOTTOM);
    ASSERT_LT(place_of("src_entry").top, 0);
    SetFocus(control("src_entry"));
    // The entry is scrolled just far enough for its top to reach the client top, not centred.
    EXPECT_EQ(place_of("src_entry").top, 0) << "the least move: its top at the window's top";
}

}  // namespace
}  // namespace tamsel::testing
