#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "settings/config_path.h"

namespace tamsel {

std::filesystem::path home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home);
    // Without HOME (a bare service environment) the account database still knows the folder.
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') {
        throw std::runtime_error("找不到用户主目录。");
    }
    return std::filesystem::path(entry->pw_dir);
}

}  // namespace tamsel
