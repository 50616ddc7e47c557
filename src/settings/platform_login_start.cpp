#include "settings/login_start.h"

#include <exception>

#ifdef _WIN32
#include "settings/login_start_registry.h"
#else
#include "settings/login_start_xdg.h"
#endif

namespace tamsel {

std::unique_ptr<LoginStart> make_platform_login_start() {
#ifdef _WIN32
    return make_registry_login_start();
#else
    // Without a home folder or a known executable path, login start is simply unavailable.
    try {
        return make_xdg_login_start(xdg_autostart_folder(), current_executable_path());
    } catch (const std::exception&) {
        return make_null_login_start();
    }
#endif
}

}  // namespace tamsel
