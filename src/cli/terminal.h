#pragma once

#include <cstddef>

// What the runner needs to know about its terminal; terminal_posix.cpp and
// terminal_windows.cpp answer, one per platform, as CMake picks.
namespace tamsel::cli {

bool stderr_is_terminal();

// The width of the terminal on stderr, or 80 when it can't be told.
std::size_t stderr_columns();

}  // namespace tamsel::cli
