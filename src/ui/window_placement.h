#pragma once

#include <QRect>
#include <QSize>

namespace tamsel {

// Where the main window first appears: its preferred size cut to the screen's available area but
// never below its minimum, centred in that area; a window larger than the area keeps its top-left
// corner on screen, so the title bar can still be reached.
QRect initial_window_geometry(const QRect& available, QSize preferred, QSize minimum);

}  // namespace tamsel
