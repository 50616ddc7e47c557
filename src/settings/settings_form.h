#pragma once

#include <array>
#include <string>

namespace tamsel {

// Every saved form field, as held in the window (unvalidated text).
struct SettingsForm {
    std::string src_dir;
    std::string backup_root;
    std::string compare_mode = "mtime";
    std::string mode = "mirror";
    bool sched_enabled = false;
    std::array<bool, 7> days{};
    std::array<std::string, 3> times{"23:00", "00:00", "00:00"};
    std::array<bool, 3> enables{};
    bool interval_enabled = false;
    std::string interval_text = "00:30:00";
    bool delay_enabled = false;
    std::string delay_text = "00:00:10";
    std::string check_interval = "3";
    bool hidden_run = true;
    bool tray_notify = true;
    bool autostart = false;

    bool operator==(const SettingsForm&) const = default;
};

}  // namespace tamsel
