#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/field.h"
#include "ui_win32/control_host.h"
#include "ui_win32/layout.h"

namespace tamsel {
class App;
}

namespace tamsel::win32 {

// A path entry that takes drops: the entry, the field it is bound to, its label without colon.
struct PathTarget {
    HWND edit;
    Field<std::string>* field;
    std::string label;
};

// The four groups of the main window, bound to the app's fields and operations; each gives
// back its layout.
layout::NodePtr build_path_group(App& app, ControlHost& host, std::vector<PathTarget>& targets);
layout::NodePtr build_rule_group(App& app, ControlHost& host);
layout::NodePtr build_schedule_group(App& app, ControlHost& host);
layout::NodePtr build_action_group(App& app, ControlHost& host);

}  // namespace tamsel::win32
