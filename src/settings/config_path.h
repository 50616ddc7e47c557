#pragma once

#include <filesystem>

namespace tamsel {

inline constexpr const char* CONFIG_FILE_NAME = ".tamsel_backup_config.json";

// The settings file in the user's home folder (HOME; the user profile on Windows),
// worked out once per process.
const std::filesystem::path& CONFIG_PATH();

// The home folder as the environment gives it now (home_folder_posix.cpp, home_folder_windows.cpp).
std::filesystem::path home_folder();

}  // namespace tamsel
