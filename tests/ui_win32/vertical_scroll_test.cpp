/*
 * Tests the pure scroll arithmetic: the top after a scroll bar request, after a wheel turn, and
 * the top that brings a band of content into view. Every result is clamped to the range from 0 to
 * content minus page.
 */
#include <gtest/gtest.h>

#include "ui_win32/vertical_scroll.h"

namespace tamsel::win32 {
namespace {

// 1000 pixels of content in a page of 300, now at 100: the top may go from 0 to 700.
constexpr ScrollSpan SPAN{1000, 300, 100};

TEST(VerticalScrollTest, RequestsStepAndStopAtBothEnds) {
    const struct {
        WORD request;
        int track;
        ScrollSpan span;
        int top;
    } cases[] = {
        {SB_LINEDOWN, 0, SPAN, 120},         {SB_LINEUP, 0, SPAN, 80},
        {SB_LINEUP, 0, {1000, 300, 10}, 0},  {SB_PAGEDOWN, 0, SPAN, 400},
        {SB_PAGEDOWN, 0, {1000, 300, 600}, 700}, {SB_PAGEUP, 0, SPAN, 0},
        {SB_THUMBTRACK, 650, SPAN, 650},     {SB_THUMBPOSITION, 900, SPAN, 700},
        {SB_BOTTOM, 0, SPAN, 700},           {SB_TOP, 0, SPAN, 0},
        {SB_ENDSCROLL, 0, SPAN, 100},        {SB_LINEDOWN, 0, {200, 300, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(top_after_request(c.span, c.request, c.track, 20), c.top) << c.request << " from " << c.span.top;
    }
}

TEST(VerticalScrollTest, TheWheelMovesItsLinesOrAPageANotch) {
    // Three lines of 20 is 60, so a notch down takes 100 to 160. Half a notch up moves half that,
    // to 70. A page per notch moves 300, to 400. Ten notches up clamp at 0.
    EXPECT_EQ(top_after_wheel(SPAN, -WHEEL_DELTA, 3, 20), 160) << "towards the user: down";
    EXPECT_EQ(top_after_wheel(SPAN, WHEEL_DELTA / 2, 3, 20), 70) << "half a notch of a fine wheel";
    EXPECT_EQ(top_after_wheel(SPAN, -WHEEL_DELTA, WHEEL_PAGESCROLL, 20), 400);
    EXPECT_EQ(top_after_wheel(SPAN, 10 * WHEEL_DELTA, 3, 20), 0);
}

TEST(VerticalScrollTest, ShowingABandMovesTheLeast) {
    EXPECT_EQ(top_showing(SPAN, 150, 200), 100) << "already in view";
    EXPECT_EQ(top_showing(SPAN, 50, 80), 50) << "above: its top at the window's top";
    // The band's bottom 480 minus the page 300 gives 180.
    EXPECT_EQ(top_showing(SPAN, 450, 480), 180) << "below: its bottom at the window's bottom";
    EXPECT_EQ(top_showing(SPAN, 500, 900), 500) << "taller than the page: its top";
    EXPECT_EQ(top_showing(SPAN, 950, 1000), 700);
}

}  // namespace
}  // namespace tamsel::win32
