#pragma once

#include <memory>
#include <string>
#include <utility>

namespace tamsel {

inline constexpr const char* AUTOSTART_LAUNCH_ARGS = "--autostart-launch --start-hidden --auto-run-on-launch";

// The login-start entry of one desktop: the Windows Run value, an XDG autostart file, or none.
class LoginStart {
public:
    virtual ~LoginStart() = default;
    // False where this system offers no login start; the settings then leave it alone.
    virtual bool available() const = 0;
    // (the entry exists, its command text); any failure reads as (false, "").
    virtual std::pair<bool, std::string> read() const = 0;
    // Writes (true) or removes (false) the entry; a missing entry is no failure to remove.
    // Throws with a finished message.
    virtual void set(bool enable) = 0;
};

// The platform's own login start: the registry on Windows (login_start_windows.cpp), XDG
// autostart elsewhere (login_start_xdg.cpp); CMake builds the one file that fits.
std::unique_ptr<LoginStart> make_platform_login_start();
// A login start that does nothing and reads as absent.
std::unique_ptr<LoginStart> make_null_login_start();

// The absolute path of the running executable, links resolved.
std::string current_executable_path();

}  // namespace tamsel
