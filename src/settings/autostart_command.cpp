#include "settings/login_start.h"

namespace tamsel {

// Quotes the executable path so spaces in it survive, then appends the launch arguments.
std::string get_windows_autostart_command() {
    return "\"" + current_executable_path() + "\" " + AUTOSTART_LAUNCH_ARGS;
}

}  // namespace tamsel
