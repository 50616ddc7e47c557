#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/path_text.h"

namespace tamsel::win32 {

// Win32 takes UTF-16; the app's text is UTF-8. Both crossings go through the one conversion
// the path helpers already own.
inline std::wstring utf16(std::string_view utf8) { return path_from_utf8(utf8).native(); }
inline std::string utf8(std::wstring_view utf16_text) { return utf8_from_native(utf16_text); }

// A window's text as UTF-8.
std::string window_text(HWND window);
void set_window_text(HWND window, std::string_view utf8_text);

}  // namespace tamsel::win32
