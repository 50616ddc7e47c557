#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "ui_win32/window_groups.h"

namespace tamsel {
class App;
}

namespace tamsel::win32 {

// The paths of a drop from the file manager, as UTF-8, in the order given.
std::vector<std::string> dropped_paths(HDROP drop);

// Makes the target's entry take files and folders dropped on it; each drop goes to the app
// as a ready list of paths.
void install_path_drop(const PathTarget& target, App& app);

}  // namespace tamsel::win32
