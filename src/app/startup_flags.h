#pragma once

#include <string>
#include <vector>

namespace tamsel {

// The three launch flags, read once from the process arguments.
struct StartupFlags {
    bool autostart_launch = false;
    bool start_hidden = false;
    bool auto_run_on_launch = false;

    bool operator==(const StartupFlags&) const = default;
};

// Each argument is trimmed and lower-cased; a flag counts only when an argument is exactly it.
StartupFlags parse_startup_flags(const std::vector<std::string>& args);

}  // namespace tamsel
