/*
 * Reads and sets a window's text, converting between the window's UTF-16 and the app's UTF-8.
 */
#include "ui_win32/utf16.h"

namespace tamsel::win32 {

std::string window_text(HWND window) {
    // One extra character makes room for the terminator. The string is then cut to the length
    // actually copied, and a failure leaves it empty.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return utf8(text);
}

void set_window_text(HWND window, std::string_view utf8_text) { SetWindowTextW(window, utf16(utf8_text).c_str()); }

}  // namespace tamsel::win32
