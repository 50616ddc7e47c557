#pragma once

#include <windows.h>

namespace tamsel::win32 {

// The program's picture as an icon of `size` × `size` pixels; null when it can't be made.
// The caller destroys it.
HICON picture_icon(int size);

}  // namespace tamsel::win32
