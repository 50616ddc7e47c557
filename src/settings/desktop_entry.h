#pragma once

#include <string>
#include <string_view>

namespace tamsel {

// One argument of an Exec key, quoted the desktop-entry way: in double quotes, with
// '"', '`', '$' and '\' escaped by a backslash, and '%' doubled so no field code is read.
std::string quote_exec_argument(std::string_view argument);

// The text of a login-start desktop entry whose Exec key runs `command`, shown with `icon`
// (a theme name or an absolute path).
std::string render_autostart_entry(std::string_view command, std::string_view icon);

// The Exec value of the entry's main group with the string escapes undone; empty when there is none.
std::string read_exec_value(std::string_view entry_text);

}  // namespace tamsel
