#include "settings/config_path.h"

#include <cstdlib>
#include <stdexcept>

#ifdef _WIN32
#include <cwchar>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace tamsel {

namespace fs = std::filesystem;

#ifdef _WIN32

fs::path home_folder() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || *profile == L'\0') throw std::runtime_error("找不到用户主目录。");
    return fs::path(profile);
}

#else

fs::path home_folder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return fs::path(home);
    // Without HOME (a bare service environment) the account database still knows the folder.
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') {
        throw std::runtime_error("找不到用户主目录。");
    }
    return fs::path(entry->pw_dir);
}

#endif

const fs::path& CONFIG_PATH() {
    static const fs::path path = home_folder() / CONFIG_FILE_NAME;
    return path;
}

}  // namespace tamsel
