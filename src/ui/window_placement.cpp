/*
 * Computes the main window's first position and size from the screen's available area.
 */
#include "ui/window_placement.h"

#include <algorithm>

namespace tamsel {

QRect initial_window_geometry(const QRect& available, QSize preferred, QSize minimum) {
    const QSize size = preferred.boundedTo(available.size()).expandedTo(minimum);
    // Example: an area 1000 wide and a window 1200 wide give (1000 - 1200) / 2 = -100, so max
    // keeps x at the area's left edge.
    const int x = available.x() + std::max(0, (available.width() - size.width()) / 2);
    const int y = available.y() + std::max(0, (available.height() - size.height()) / 2);
    return {QPoint(x, y), size};
}

}  // namespace tamsel
