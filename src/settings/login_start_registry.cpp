/*
 * Wraps the Windows Run-value functions read_windows_autostart and set_windows_autostart in a
 * LoginStart that reports itself available, handed out by a factory.
 */
#include "settings/login_start_registry.h"

namespace tamsel {

namespace {

class RegistryLoginStart final : public LoginStart {
public:
    bool available() const override { return true; }
    std::pair<bool, std::string> read() const override { return read_windows_autostart(); }
    void set(bool enable) override { set_windows_autostart(enable); }
};

}  // namespace

std::unique_ptr<LoginStart> make_registry_login_start() { return std::make_unique<RegistryLoginStart>(); }

}  // namespace tamsel
