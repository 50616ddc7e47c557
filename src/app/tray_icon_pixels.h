#pragma once

#include <cstdint>
#include <vector>

namespace tamsel {

inline constexpr int TRAY_ICON_SIZE = 64;

// The program's picture without any toolkit: a blue rounded square with three white bars on
// a transparent ground, TRAY_ICON_SIZE × TRAY_ICON_SIZE pixels of R, G, B, A bytes, row by
// row from the top. The tray icon, the window icon and the installed program's icon.
std::vector<std::uint8_t> tray_icon_pixels();

}  // namespace tamsel
