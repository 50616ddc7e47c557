/*
 * Computes and applies vertical scroll positions. Pure functions work out a new top from a
 * ScrollSpan. The HWND wrappers read the span from the window's bar, compute, and write the
 * position only when it changed, so their result tells the caller whether to repaint.
 */
#include "ui_win32/vertical_scroll.h"

#include <algorithm>

namespace tamsel::win32 {
namespace {

// For example, with content 1000 and page 300, any top is kept within 0 to 700.
int clamped(ScrollSpan span, int top) { return std::clamp(top, 0, span.last_top()); }

SCROLLINFO scroll_info(UINT mask) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

ScrollSpan span_of(HWND window) {
    SCROLLINFO info = scroll_info(SIF_ALL);
    if (GetScrollInfo(window, SB_VERT, &info) == FALSE) return {};
    // nMax is the last pixel, so content is nMax + 1. A failed read gives a span of all zeros.
    return {info.nMax + 1, static_cast<int>(info.nPage), info.nPos};
}

bool move_to(HWND window, int top) {
    // An unchanged top leaves the bar untouched and returns false.
    if (top == span_of(window).top) return false;
    SCROLLINFO info = scroll_info(SIF_POS);
    info.nPos = top;
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    return true;
}

}  // namespace

int top_after_request(ScrollSpan span, WORD request, int track, int line) {
    switch (request) {
    case SB_LINEUP: return clamped(span, span.top - line);
    case SB_LINEDOWN: return clamped(span, span.top + line);
    case SB_PAGEUP: return clamped(span, span.top - span.page);
    case SB_PAGEDOWN: return clamped(span, span.top + span.page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return clamped(span, track);
    case SB_TOP: return 0;
    case SB_BOTTOM: return span.last_top();
    // SB_ENDSCROLL and any unknown request keep the present top.
    default: return span.top;  // SB_ENDSCROLL
    }
}

int top_after_wheel(ScrollSpan span, int delta, UINT lines, int line) {
    // For example, with delta 120, 3 lines and a line of 16, the content moves up 48 pixels; a
    // delta of -240 moves it down 96. WHEEL_PAGESCROLL moves one page per notch.
    const int notch_pixels = lines == WHEEL_PAGESCROLL ? span.page : static_cast<int>(lines) * line;
    return clamped(span, span.top - MulDiv(delta, notch_pixels, WHEEL_DELTA));
}

int top_showing(ScrollSpan span, int band_top, int band_bottom) {
    // A band above the view, or taller than the page, aligns its top. For example, with top 100,
    // page 300 and a band of 450 to 500, the next line gives 500 - 300 = 200.
    if (band_top < span.top || band_bottom - band_top > span.page) return clamped(span, band_top);
    if (band_bottom > span.top + span.page) return clamped(span, band_bottom - span.page);
    return span.top;
}

int fit_scroll_bar(HWND window, int content, int page) {
    SCROLLINFO info = scroll_info(SIF_RANGE | SIF_PAGE);
    info.nMin = 0;
    // Empty content still gives a valid range of 0 to 0, and a negative page counts as 0.
    info.nMax = std::max(content, 1) - 1;
    info.nPage = static_cast<UINT>(std::max(page, 0));
    SetScrollInfo(window, SB_VERT, &info, TRUE);
    // The bar keeps its position inside the new range itself.
    return scroll_top(window);
}

int scroll_top(HWND window) { return span_of(window).top; }

bool scroll_by_request(HWND window, WORD request, int line) {
    // The thumb's place in full, not the 16 bits WM_VSCROLL carries.
    SCROLLINFO info = scroll_info(SIF_TRACKPOS);
    GetScrollInfo(window, SB_VERT, &info);
    return move_to(window, top_after_request(span_of(window), request, info.nTrackPos, line));
}

bool scroll_by_wheel(HWND window, int delta, int line) {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return move_to(window, top_after_wheel(span_of(window), delta, lines, line));
}

bool scroll_to_show(HWND window, int band_top, int band_bottom) {
    return move_to(window, top_showing(span_of(window), band_top, band_bottom));
}

}  // namespace tamsel::win32
