#pragma once

#include <cstdint>
#include <vector>

#include "app/tray_health.h"

namespace tamsel {

// The program's picture (tray_icon_pixels) with the health badge in its lower right: a round
// badge in a white ring, its colour and white sign telling the state — green ✓, blue ↻,
// amber !, red ×, grey clock, grey disk. TRAY_ICON_SIZE² pixels of R, G, B, A, rows from the
// top; both shells show it, and docs/tray-states.png is drawn from it.
std::vector<std::uint8_t> tray_health_pixels(TrayHealth health);

}  // namespace tamsel
