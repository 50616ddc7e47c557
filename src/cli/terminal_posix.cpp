/*
 * Answers the terminal questions on POSIX through isatty and the TIOCGWINSZ ioctl; a failed or
 * zero-width answer gives 80.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/terminal.h"

namespace tamsel::cli {

bool stderr_is_terminal() { return ::isatty(STDERR_FILENO) == 1; }

std::size_t stderr_columns() {
    struct winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

}  // namespace tamsel::cli
