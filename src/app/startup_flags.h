#pragma once

#include <string>
#include <vector>

namespace tamsel {

// The launch flags, read once from the process arguments.
struct StartupFlags {
    bool autostart_launch = false;
    bool start_hidden = false;
    bool auto_run_on_launch = false;
    // "--exit": a running instance quits as "退出程序" does (an installer asks this before it
    // replaces the program); a launch with it never opens a window of its own.
    bool exit_program = false;

    bool operator==(const StartupFlags&) const = default;
};

// Each argument is trimmed and lower-cased; a flag counts only when an argument is exactly it.
StartupFlags parse_startup_flags(const std::vector<std::string>& args);

}  // namespace tamsel
