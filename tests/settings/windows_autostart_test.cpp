// Login start on Windows: the per-user Run value of the registry (built on Windows only).
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

#include "settings/login_start.h"
#include "settings/windows_autostart.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;

// The switches the Run command carries after the quoted executable.
const std::string FLAGS = " --autostart-launch --start-hidden --auto-run-on-launch";

// The tests change the per-user Run value; whatever was there before is put back afterwards.
class RegistryLoginStart : public ::testing::Test {
protected:
    static constexpr const wchar_t* RUN_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* VALUE_NAME = L"TamselBackupTool";

    // Takes a snapshot of the Run value before the test changes it. The destructor writes the old
    // command back unchanged, or removes the value if there was none.
    RegistryLoginStart() : saved_(read_windows_autostart()) {}
    ~RegistryLoginStart() override {
        if (saved_.first) {
            write_raw(saved_.second);
        } else {
            set_windows_autostart(false);
        }
    }

    // Writes a REG_SZ command directly, bypassing set_windows_autostart, to imitate a value left
    // by an install somewhere else. The UTF-8 text is widened through a u8string path, and the
    // byte count includes the terminating null.
    static void write_raw(const std::string& command) {
        const std::wstring data = fs::path(std::u8string(command.begin(), command.end())).wstring();
        HKEY key = nullptr;
        // ASSERT_EQ may only sit in a void function; on failure it returns early and nothing is
        // written.
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
        RegSetValueExW(key, VALUE_NAME, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    // Reports the stored value's type; RRF_NOEXPAND keeps an expandable string reported as its own
    // type.
    static DWORD value_type() {
        DWORD type = REG_NONE;
        RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, VALUE_NAME, RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr, nullptr);
        return type;
    }

private:
    std::pair<bool, std::string> saved_;
};

TEST_F(RegistryLoginStart, WritesReadsOverwritesAndRemovesTheRunValue) {
    set_windows_autostart(false);
    EXPECT_EQ(read_windows_autostart(), std::make_pair(false, std::string()));

    set_windows_autostart(true);
    EXPECT_EQ(read_windows_autostart(), std::make_pair(true, get_windows_autostart_command()));
    // The command is stored as a plain REG_SZ string.
    EXPECT_EQ(value_type(), static_cast<DWORD>(REG_SZ));

    // Presence is what counts when reading; a save with the switch on points the value here again.
    const std::string elsewhere = "\"D:\\旧位置\\tamsel-backup.exe\"" + FLAGS;
    write_raw(elsewhere);
    EXPECT_EQ(read_windows_autostart(), std::make_pair(true, elsewhere));
    set_windows_autostart(true);
    EXPECT_EQ(read_windows_autostart().second, get_windows_autostart_command());

    set_windows_autostart(false);
    EXPECT_EQ(read_windows_autostart(), std::make_pair(false, std::string()));
    EXPECT_NO_THROW(set_windows_autostart(false));
}

TEST_F(RegistryLoginStart, IsThePlatformLoginStart) {
    const auto login_start = make_platform_login_start();
    ASSERT_TRUE(login_start->available());
    login_start->set(true);
    EXPECT_EQ(login_start->read(), std::make_pair(true, get_windows_autostart_command()));
    login_start->set(false);
    EXPECT_FALSE(login_start->read().first);
}

TEST(WindowsAutostart, CommandQuotesThisExecutableAndAddsTheFlags) {
    EXPECT_EQ(get_windows_autostart_command(), "\"" + current_executable_path() + "\"" + FLAGS);
}

TEST(WindowsAutostart, CommandNamesTheExecutableAsWindowsWritesIt) {
    const std::string command = get_windows_autostart_command();
    EXPECT_TRUE(command.ends_with(".exe\"" + FLAGS)) << command;
    EXPECT_EQ(command.find('/'), std::string::npos) << command;
    EXPECT_FALSE(command.starts_with("\"\\\\?\\")) << command;
}

}  // namespace
}  // namespace tamsel
