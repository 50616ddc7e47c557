#pragma once

#include <windows.h>

namespace tamsel::win32 {

// Where the top of content taller than its window may go: from 0 to `content - page`.
struct ScrollSpan {
    int content = 0;  // the content's height
    int page = 0;     // the visible height
    int top = 0;      // the content's first visible line

    int last_top() const { return content > page ? content - page : 0; }
};

// The top after a scroll bar request (SB_LINEDOWN, SB_THUMBTRACK, …); `track` is the thumb's
// place for the thumb requests, `line` one step of the arrows.
int top_after_request(ScrollSpan span, WORD request, int track, int line);
// The top after a turn of the mouse wheel by `delta` (WHEEL_DELTA a notch, positive away from
// the user) at `lines` steps of `line` a notch, or a page a notch for WHEEL_PAGESCROLL.
int top_after_wheel(ScrollSpan span, int delta, UINT lines, int line);
// The nearest top that shows the band from `band_top` to `band_bottom`, measured in the
// content; a band taller than the page shows its top.
int top_showing(ScrollSpan span, int band_top, int band_bottom);

// A window's own vertical scroll bar over content that may be taller than its client area.

// Sets the bar for content `content` pixels high in a client area `page` high: the bar shows
// only while the content is taller, and showing or hiding it resizes the client area. Gives
// back the content's top, kept inside the new range.
int fit_scroll_bar(HWND window, int content, int page);
// The content's present top.
int scroll_top(HWND window);
// Each moves the bar and is true when the content's top changed: a request of WM_VSCROLL,
// a turn of WM_MOUSEWHEEL, or the least move that shows a band of the content.
bool scroll_by_request(HWND window, WORD request, int line);
bool scroll_by_wheel(HWND window, int delta, int line);
bool scroll_to_show(HWND window, int band_top, int band_bottom);

}  // namespace tamsel::win32
