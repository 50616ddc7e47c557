/*
 * Tests the login-start parts: the XDG autostart entry (writing, reading and removing it, Exec
 * quoting, the Icon value, reading Exec back and choosing the folder), the null variant, and the
 * Windows Run registry value. On Windows the registry tests change the real per-user value through
 * a fixture that restores it. Elsewhere the Windows calls must read absent and refuse to write,
 * and the platform login start is expected to be the XDG entry.
 */
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <string>

#include "common/path_text.h"
#include "common/value_error.h"
#include "settings/desktop_entry.h"
#include "settings/desktop_icon.h"
#include "settings/login_start.h"
#include "settings/login_start_xdg.h"
#include "tree_fixture.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::ScopedEnv;
using testing::TempDir;

// Appended after the quoted executable both in the desktop entry's Exec value and in the Windows
// command; the leading space separates it from the closing quote.
const std::string FLAGS = " --autostart-launch --start-hidden --auto-run-on-launch";

TEST(XdgLoginStart, WritesReadsAndRemovesTheEntry) {
    TempDir dir;
    const fs::path folder = dir / "config" / "autostart";
    // The autostart folder does not exist yet, so set(true) must create it for the file read below
    // to succeed.
    const auto login_start = make_xdg_login_start(folder, "/opt/tamsel/tamsel-backup");
    EXPECT_TRUE(login_start->available());
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));

    login_start->set(true);
    EXPECT_EQ(read_file(folder / "tamsel-backup-tool.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Quorrin增量文件自动备份工具\n"
              "Exec=\"/opt/tamsel/tamsel-backup\"" + FLAGS + "\n"
              "Icon=tamsel-backup\n"
              "Terminal=false\n");
    // read gives presence and the Exec value with the file's own escapes removed but the Exec
    // quoting kept.
    EXPECT_EQ(login_start->read(), std::make_pair(true, "\"/opt/tamsel/tamsel-backup\"" + FLAGS));

    login_start->set(false);
    EXPECT_FALSE(fs::exists(folder / "tamsel-backup-tool.desktop"));
    // Removing an entry that is already gone must not throw.
    EXPECT_NO_THROW(login_start->set(false));
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));
}

TEST(XdgLoginStart, QuotesAnAwkwardPathForTheExecKey) {
    TempDir dir;
    const auto login_start = make_xdg_login_start(dir.path(), "/home/a b/x\"y$z/tool");
    login_start->set(true);
    // Exec quoting escapes '"' and '$' with a backslash; the file doubles that backslash again.
    EXPECT_NE(read_file(dir / "tamsel-backup-tool.desktop").find("Exec=\"/home/a b/x\\\\\"y\\\\$z/tool\"" + FLAGS + "\n"),
              std::string::npos);
    // Reading undoes only the file-level escape, giving back the Exec-quoted argument with single
    // backslashes.
    EXPECT_EQ(login_start->read(), std::make_pair(true, "\"/home/a b/x\\\"y\\$z/tool\"" + FLAGS));
}

// A folder with the entry's name makes both writing and removing throw, and read reports no entry
// instead of treating the folder as one.
TEST(XdgLoginStart, AFolderInTheWayOfTheEntryFailsToWrite) {
    TempDir dir;
    fs::create_directories(dir / "tamsel-backup-tool.desktop" / "inside");
    const auto login_start = make_xdg_login_start(dir.path(), "/opt/tool");
    EXPECT_THROW(login_start->set(true), std::runtime_error);
    EXPECT_THROW(login_start->set(false), std::runtime_error);
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));
}

// desktop_icon_value gives the theme name for an executable in an installed layout. In a build
// tree, marked here by CMakeCache.txt, it gives the absolute path of the drawn icon once that file
// exists under build/share and the theme name before.
TEST(DesktopIcon, ThemeNameWhenInstalledAndTheDrawnFileInABuildTree) {
    TempDir dir;
    const fs::path icon = dir / "build" / "share" / "icons" / "hicolor" / "64x64" / "apps" / "tamsel-backup.png";
    testing::make_tree(dir.path(), {{"build/bin/", ""}, {"usr/bin/", ""}, {"usr/share/icons/hicolor/64x64/apps/tamsel-backup.png", "png"}});
    EXPECT_EQ(desktop_icon_value(dir / "usr" / "bin" / "tamsel-backup"), "tamsel-backup");
    // A build tree before the icon is drawn has nothing better than the theme name.
    testing::make_tree(dir.path(), {{"build/CMakeCache.txt", ""}});
    EXPECT_EQ(desktop_icon_value(dir / "build" / "bin" / "tamsel-backup"), "tamsel-backup");
    testing::make_tree(dir.path(), {{"build/share/icons/hicolor/64x64/apps/tamsel-backup.png", "png"}});
    EXPECT_EQ(desktop_icon_value(dir / "build" / "bin" / "tamsel-backup"), utf8_from_path(icon));

#ifndef _WIN32  // the entry's string escapes would double a Windows path's backslashes
    // The Icon key of a written entry carries the same value desktop_icon_value chose for the
    // executable.
    const auto login_start = make_xdg_login_start(dir / "autostart", utf8_from_path(dir / "build" / "bin" / "tamsel-backup"));
    login_start->set(true);
    EXPECT_NE(read_file(dir / "autostart" / "tamsel-backup-tool.desktop").find("\nIcon=" + utf8_from_path(icon) + "\n"),
              std::string::npos);
#endif
}

struct QuoteCase {
    const char* argument;
    const char* quoted;
};

class ExecQuoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ExecQuoting, QuotesOneArgument) {
    EXPECT_EQ(quote_exec_argument(GetParam().argument), GetParam().quoted);
}

// Each argument is wrapped in double quotes. A backslash goes before ", `, $ and \, % is doubled,
// and single quotes and non-ASCII text pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, ExecQuoting,
                         ::testing::Values(QuoteCase{"/usr/bin/tool", R"("/usr/bin/tool")"},
                                           QuoteCase{"/a b/c", R"("/a b/c")"},
                                           QuoteCase{R"(/a"b)", R"("/a\"b")"},
                                           QuoteCase{"/a`b$c", R"("/a\`b\$c")"},
                                           QuoteCase{R"(/a\b)", R"("/a\\b")"},
                                           QuoteCase{"/100%/x", R"("/100%%/x")"},
                                           QuoteCase{"/备份/'单引号'", R"("/备份/'单引号'")"}));

TEST(DesktopEntry, ReadsExecFromTheMainGroupOnly) {
    const std::string text =
        "# comment\n[Other]\nExec=wrong\n[Desktop Entry]\r\nName=x\r\nExec = \"/a\\\\$b\" --flag\\s\r\n";
    EXPECT_EQ(read_exec_value(text), "\"/a\\$b\" --flag ");
    EXPECT_EQ(read_exec_value("[Desktop Entry]\nName=x\n"), "");
}

#ifndef _WIN32
// An absolute XDG_CONFIG_HOME is used as given, with autostart appended.
TEST(XdgAutostartFolder, FollowsXdgConfigHomeElseTheHomeConfigFolder) {
    TempDir home;
    const ScopedEnv home_env("HOME", home.path().string());
    {
        const ScopedEnv xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(xdg_autostart_folder(), fs::path("/xdg/config/autostart"));
    }
    // Both an empty and a relative value fall back to HOME's .config/autostart.
    for (const char* unusable : {"", "relative/config"}) {
        const ScopedEnv xdg("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ(xdg_autostart_folder(), home.path() / ".config" / "autostart") << unusable;
    }
}
#endif

// The null variant reports unavailable, reads as absent and accepts set without error.
TEST(NullLoginStart, IsUnavailableAndAbsent) {
    const auto login_start = make_null_login_start();
    EXPECT_FALSE(login_start->available());
    EXPECT_EQ(login_start->read(), std::make_pair(false, std::string()));
    EXPECT_NO_THROW(login_start->set(true));
}

// The Windows command is built from the running executable in plain double quotes, not Exec
// quoting, followed by FLAGS; this holds on every platform.
TEST(WindowsAutostart, CommandQuotesThisExecutableAndAddsTheFlags) {
    const std::string executable = current_executable_path();
    EXPECT_TRUE(fs::path(executable).is_absolute());
    EXPECT_TRUE(fs::is_regular_file(executable));
    EXPECT_EQ(get_windows_autostart_command(), "\"" + executable + "\"" + FLAGS);
}

#ifndef _WIN32

// Without a registry, reading reports absent, and turning it on or off throws ValueError with a
// fixed message.
TEST(WindowsAutostart, WithoutTheRegistryReadsAbsentAndRefusesToWrite) {
    EXPECT_EQ(read_windows_autostart(), std::make_pair(false, std::string()));
    for (const bool enable : {true, false}) {
        try {
            set_windows_autostart(enable);
            FAIL() << "accepted";
        } catch (const ValueError& error) {
            EXPECT_STREQ(error.what(), "开机自启目前仅支持 Windows。");
        }
    }
}

// XDG_CONFIG_HOME points into a temp folder so the platform variant writes there and not into the
// real autostart folder.
TEST(PlatformLoginStart, WritesAnEntryThatRunsThisExecutable) {
    TempDir config;
    const ScopedEnv xdg("XDG_CONFIG_HOME", config.path().string());
    const auto login_start = make_platform_login_start();
    ASSERT_TRUE(login_start->available());
    login_start->set(true);
    EXPECT_TRUE(fs::exists(config / "autostart" / "tamsel-backup-tool.desktop"));
    // The entry runs the current executable, Exec-quoted, with the same flags.
    EXPECT_EQ(login_start->read().second, quote_exec_argument(current_executable_path()) + FLAGS);
}

#else

// The tests change the per-user Run value; whatever was there before is put back afterwards.
class RegistryLoginStart : public ::testing::Test {
protected:
    static constexpr const wchar_t* RUN_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* VALUE_NAME = L"TamselBackupTool";

    // The value present before the test is captured here, before any test body changes it.
    RegistryLoginStart() : saved_(read_windows_autostart()) {}
    // A saved value is written back verbatim, because set_windows_autostart(true) would store this
    // executable's command instead of the old text; with nothing saved the value is removed.
    ~RegistryLoginStart() override {
        if (saved_.first) {
            write_raw(saved_.second);
        } else {
            set_windows_autostart(false);
        }
    }

    static void write_raw(const std::string& command) {
        // The command is treated as UTF-8 and converted to wide text for the W registry call.
        const std::wstring data = fs::path(std::u8string(command.begin(), command.end())).wstring();
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, RUN_KEY, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
        // The size is in bytes and includes the terminating wide NUL that REG_SZ data carries.
        RegSetValueExW(key, VALUE_NAME, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                       static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }

    static DWORD value_type() {
        DWORD type = REG_NONE;
        // With no data buffer only the stored type is read; RRF_RT_ANY with RRF_NOEXPAND reports
        // REG_EXPAND_SZ as it is, and an absent value leaves REG_NONE.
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
    // The command must be stored as a plain REG_SZ string.
    EXPECT_EQ(value_type(), static_cast<DWORD>(REG_SZ));

    // Presence is what counts when reading; a save with the switch on points the value here again.
    const std::string elsewhere = "\"D:\\旧位置\\tamsel-backup.exe\"" + FLAGS;
    // Simulates a value left by a copy elsewhere; read reports whatever is present, and set(true)
    // below must point it back at this executable.
    write_raw(elsewhere);
    EXPECT_EQ(read_windows_autostart(), std::make_pair(true, elsewhere));
    set_windows_autostart(true);
    EXPECT_EQ(read_windows_autostart().second, get_windows_autostart_command());

    set_windows_autostart(false);
    EXPECT_EQ(read_windows_autostart(), std::make_pair(false, std::string()));
    // Removing an absent value must not throw.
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

TEST(WindowsAutostart, CommandNamesTheExecutableAsWindowsWritesIt) {
    const std::string command = get_windows_autostart_command();
    EXPECT_TRUE(command.ends_with(".exe\"" + FLAGS)) << command;
    EXPECT_EQ(command.find('/'), std::string::npos) << command;
    EXPECT_FALSE(command.starts_with("\"\\\\?\\")) << command;
}

#endif

}  // namespace
}  // namespace tamsel
