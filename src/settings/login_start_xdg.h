#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "settings/login_start.h"

namespace tamsel {

inline constexpr const char* AUTOSTART_ENTRY_NAME = "tamsel-backup-tool.desktop";

// The user's autostart folder: $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when
// XDG_CONFIG_HOME is unset, empty or not absolute.
std::filesystem::path xdg_autostart_folder();

// Login start through a desktop entry in `autostart_folder` that runs `executable` with the launch flags.
std::unique_ptr<LoginStart> make_xdg_login_start(std::filesystem::path autostart_folder, std::string executable);

}  // namespace tamsel
