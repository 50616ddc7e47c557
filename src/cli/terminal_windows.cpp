#include <windows.h>

#include "cli/terminal.h"

namespace tamsel::cli {

namespace {

HANDLE stderr_handle() { return GetStdHandle(STD_ERROR_HANDLE); }

}  // namespace

// The progress line redraws itself with control sequences; a console counts as a
// terminal only once it has agreed to interpret them.
bool stderr_is_terminal() {
    DWORD mode = 0;
    if (!GetConsoleMode(stderr_handle(), &mode)) return false;
    return SetConsoleMode(stderr_handle(), mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::size_t stderr_columns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(stderr_handle(), &info) && info.srWindow.Right > info.srWindow.Left) {
        return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
    }
    return 80;
}

}  // namespace tamsel::cli
