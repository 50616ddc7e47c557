#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace tamsel::win32 {

// The program's picture as an icon of `size` × `size` pixels; null when it can't be made.
// The caller destroys it.
HICON picture_icon(int size);

// A TRAY_ICON_SIZE² picture of R, G, B, A bytes as an icon of `size` × `size` pixels; null when
// it can't be made. The caller destroys it.
HICON picture_icon(const std::vector<std::uint8_t>& rgba, int size);

}  // namespace tamsel::win32
