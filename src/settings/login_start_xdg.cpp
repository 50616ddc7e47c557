// Login start on Linux and other XDG desktops: a desktop entry in the autostart folder.
#include "settings/login_start_xdg.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "common/path_text.h"
#include "settings/atomic_file.h"
#include "settings/config_path.h"
#include "settings/desktop_entry.h"
#include "settings/desktop_icon.h"

namespace tamsel {

namespace fs = std::filesystem;

namespace {

// Holds the full entry path (the folder plus AUTOSTART_ENTRY_NAME) and the executable path as
// UTF-8 text.
class XdgLoginStart final : public LoginStart {
public:
    XdgLoginStart(fs::path folder, std::string executable)
        : entry_(std::move(folder) / AUTOSTART_ENTRY_NAME), executable_(std::move(executable)) {}

    bool available() const override { return true; }

    std::pair<bool, std::string> read() const override {
        std::error_code error;
        // The error_code overload keeps a missing or unreachable file from throwing, so it reads
        // as absent.
        if (!fs::is_regular_file(entry_, error)) return {false, ""};
        std::ifstream in(entry_, std::ios::binary);
        if (!in) return {false, ""};
        std::ostringstream text;
        text << in.rdbuf();
        // The result still carries the Exec quoting, for example "\"/opt/t\" --autostart-launch
        // …", because only the string escapes are undone.
        return {true, read_exec_value(text.str())};
    }

    void set(bool enable) override {
        std::error_code error;
        if (enable) {
            write_entry();
        } else if (!fs::remove(entry_, error) && error) {
            throw std::runtime_error("无法删除开机自启项：" + utf8_from_path(entry_));
        }
    }

private:
    void write_entry() const {
        // Only the executable is quoted, so a path with spaces or '%' stays one argument; the
        // flags are appended as they are.
        const std::string command = quote_exec_argument(executable_) + " " + AUTOSTART_LAUNCH_ARGS;
        std::error_code error;
        // The folder is created first, since the atomic write needs an existing parent.
        fs::create_directories(entry_.parent_path(), error);
        if (error) throw std::runtime_error("无法创建开机自启目录：" + utf8_from_path(entry_.parent_path()));
        write_file_atomically(entry_, render_autostart_entry(command, desktop_icon_value(path_from_utf8(executable_))));
    }

    fs::path entry_;
    std::string executable_;
};

}  // namespace

fs::path xdg_autostart_folder() {
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    // Relative values are to be ignored, as if unset.
    if (config_home != nullptr && fs::path(config_home).is_absolute()) {
        return fs::path(config_home) / "autostart";
    }
    return home_folder() / ".config" / "autostart";
}

std::unique_ptr<LoginStart> make_xdg_login_start(fs::path autostart_folder, std::string executable) {
    return std::make_unique<XdgLoginStart>(std::move(autostart_folder), std::move(executable));
}

// A missing home folder or an executable path that cannot be resolved throws, and this falls back
// to the null login start.
std::unique_ptr<LoginStart> make_platform_login_start() {
    // Without a home folder or a known executable path, login start is simply unavailable.
    try {
        return make_xdg_login_start(xdg_autostart_folder(), current_executable_path());
    } catch (const std::exception&) {
        return make_null_login_start();
    }
}

}  // namespace tamsel
