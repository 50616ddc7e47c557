#pragma once

#include <array>
#include <string>

namespace tamsel {

// The plan's form values as the user typed them, unvalidated.
struct PlanForm {
    bool enabled = false;                       // enable_sched_var
    std::array<bool, 7> days{};                 // day_vars, 0 = Monday
    std::array<bool, 3> time_enables{};         // time_enable_vars
    std::array<std::string, 3> times{"23:00", "00:00", "00:00"};  // time_vars
    bool interval_enabled = false;              // enable_interval_var
    std::string interval_text = "00:30:00";     // interval_var
    bool delay_enabled = false;                 // enable_delay_var
    std::string delay_text = "00:00:10";        // delay_var

    bool operator==(const PlanForm&) const = default;
};

}  // namespace tamsel
