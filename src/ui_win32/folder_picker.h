#pragma once

#include <windows.h>

#include <string>

namespace tamsel::win32 {

// The system's folder picker, owned by `owner`, with `title`, starting at `start` when that
// folder exists. The chosen folder's path, or empty when cancelled or unavailable.
std::string pick_folder(HWND owner, const std::string& title, const std::string& start);

}  // namespace tamsel::win32
