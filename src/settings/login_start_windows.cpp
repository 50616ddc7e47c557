// Login start on Windows: the per-user Run value of the registry.
#include <windows.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "common/path_text.h"
#include "settings/login_start.h"
#include "settings/windows_autostart.h"

namespace tamsel {

namespace {

constexpr const wchar_t* RUN_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Converts UTF-8 text to a wide string by going through the path conversion helper.
std::wstring wide(std::string_view utf8) { return path_from_utf8(utf8).wstring(); }

// The Run key, open for the lifetime of this object and closed on every way out.
class RunKey {
public:
    // key_ is declared before status_, so its nullptr default is set before RegOpenKeyExW writes
    // the handle into it; the handle is closed only when the open succeeded.
    explicit RunKey(REGSAM access) : status_(RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, access, &key_)) {}
    ~RunKey() {
        if (is_open()) RegCloseKey(key_);
    }
    RunKey(const RunKey&) = delete;
    RunKey& operator=(const RunKey&) = delete;
    bool is_open() const { return status_ == ERROR_SUCCESS; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
    LONG status_;
};

// Only the two string types count as a command; the trailing NULs are stripped whether or not the
// stored data carried a terminator.
std::string text_of(std::wstring data, DWORD type) {
    if (type != REG_SZ && type != REG_EXPAND_SZ) return "";
    while (!data.empty() && data.back() == L'\0') data.pop_back();
    return utf8_from_native(data);
}

class RegistryLoginStart final : public LoginStart {
public:
    bool available() const override { return true; }
    std::pair<bool, std::string> read() const override { return read_windows_autostart(); }
    void set(bool enable) override { set_windows_autostart(enable); }
};

}  // namespace

// For example, "C:\Apps\t.exe" becomes the quoted path followed by a space and the launch flags,
// so a path with spaces stays one argument.
std::string get_windows_autostart_command() {
    return "\"" + current_executable_path() + "\" " + AUTOSTART_LAUNCH_ARGS;
}

std::pair<bool, std::string> read_windows_autostart() {
    const RunKey key(KEY_QUERY_VALUE);
    // A Run key that cannot be opened reads as no entry, in the same way as a missing value.
    if (!key.is_open()) return {false, ""};
    const std::wstring name = wide(AUTOSTART_REG_NAME);
    DWORD type = 0;
    // The first query only learns the type and the size in bytes; the buffer then gets one extra
    // wide character, so an odd byte count or data without a terminator still fits.
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
        return {false, ""};
    }
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) !=
        ERROR_SUCCESS) {
        return {false, ""};
    }
    // The second query reports the bytes actually written, and the string is cut to that length.
    data.resize(size / sizeof(wchar_t));
    return {true, text_of(std::move(data), type)};
}

void set_windows_autostart(bool enable) {
    const RunKey key(KEY_SET_VALUE);
    if (!key.is_open()) throw std::runtime_error("无法打开开机自启的注册表项。");
    const std::wstring name = wide(AUTOSTART_REG_NAME);
    if (enable) {
        const std::wstring command = wide(get_windows_autostart_command());
        // The byte count includes the terminating NUL, which a REG_SZ value is stored with.
        const auto bytes = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()), bytes) !=
            ERROR_SUCCESS) {
            throw std::runtime_error("无法写入开机自启的注册表值。");
        }
        return;
    }
    const LONG status = RegDeleteValueW(key.get(), name.c_str());
    // A value that is already gone counts as removed.
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        throw std::runtime_error("无法删除开机自启的注册表值。");
    }
}

std::unique_ptr<LoginStart> make_platform_login_start() { return std::make_unique<RegistryLoginStart>(); }

}  // namespace tamsel
