#pragma once

// Built on Windows only: login start through the per-user Run value of the registry.

#include <string>
#include <utility>

namespace tamsel {

inline constexpr const char* AUTOSTART_REG_NAME = "TamselBackupTool";

// The quoted path of this executable, then the launch flags.
std::string get_windows_autostart_command();
// (the Run value exists, its text); any failure reads as (false, "").
std::pair<bool, std::string> read_windows_autostart();
// Writes the Run value with the current command (true) or removes it (false); a missing value
// is no failure to remove. Throws when the key can't be opened or written.
void set_windows_autostart(bool enable);

}  // namespace tamsel
