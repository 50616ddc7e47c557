/*
 * Gets the running program's path by resolving the /proc/self/exe link to UTF-8.
 */
#include <filesystem>

#include "common/path_text.h"
#include "settings/login_start.h"

namespace tamsel {

std::string current_executable_path() {
    return utf8_from_path(std::filesystem::canonical("/proc/self/exe"));
}

}  // namespace tamsel
