/*
 * Gives the Windows home folder from USERPROFILE, and throws when that variable is unset or empty.
 */
#include <cwchar>
#include <stdexcept>

#include "settings/config_path.h"

namespace tamsel {

std::filesystem::path home_folder() {
    const wchar_t* profile = _wgetenv(L"USERPROFILE");
    if (profile == nullptr || *profile == L'\0') throw std::runtime_error("找不到用户主目录。");
    return std::filesystem::path(profile);
}

}  // namespace tamsel
