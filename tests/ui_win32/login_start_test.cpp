/*
 * Runs the Win32 window against the real registry login start, so the Run value under
 * HKEY_CURRENT_USER is both the thing under test and shared user state. The fixture saves that
 * value first and clears it before the test. Afterwards it clears it again and rewrites any saved
 * text. The single test checks that ticking the box writes nothing by itself, that saving writes
 * the expected command, and that unticking and saving removes it.
 */
#include "settings/windows_autostart.h"
#include "ui_win32/utf16.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

// The registry's login start behind the window; whatever the Run value held before the test
// is put back afterwards.
class LoginStartWindowTest : public WindowTest {
protected:
    // Starting without a Run value makes the "only saving writes it" check meaningful whatever the
    // machine had before.
    LoginStartWindowTest() : saved_(read_windows_autostart()) { set_windows_autostart(false); }
    ~LoginStartWindowTest() override {
        set_windows_autostart(false);
        // If nothing was there before, clearing is enough.
        if (!saved_.first) return;
        const std::wstring text = win32::utf16(saved_.second);
        // REG_SZ sizes are in bytes and include the terminating null, so the length is (characters
        // + 1) × sizeof(wchar_t).
        RegSetKeyValueW(HKEY_CURRENT_USER, RUN_KEY, VALUE_NAME, REG_SZ, text.c_str(),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    // Replaces the fixture's login start with the registry-backed one that this test inspects.
    LoginStart& login_start() override { return *registry; }

    static constexpr const wchar_t* RUN_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr const wchar_t* VALUE_NAME = L"TamselBackupTool";

    static bool run_value_exists() {
        return RegGetValueW(HKEY_CURRENT_USER, RUN_KEY, VALUE_NAME, RRF_RT_REG_SZ, nullptr, nullptr, nullptr) ==
               ERROR_SUCCESS;
    }

    std::unique_ptr<LoginStart> registry = make_platform_login_start();

private:
    std::pair<bool, std::string> saved_;
};

TEST_F(LoginStartWindowTest, TickingAndSavingWritesTheRunValueAndUntickingRemovesIt) {
    click(control("autostart"));
    EXPECT_FALSE(run_value_exists()) << "only saving writes it";
    click(control("btn_save"));
    ASSERT_TRUE(run_value_exists());
    // The stored command must be the one the app computes, not just any value.
    EXPECT_EQ(read_windows_autostart().second, get_windows_autostart_command());

    click(control("autostart"));
    click(control("btn_save"));
    EXPECT_FALSE(run_value_exists());
}

}  // namespace
}  // namespace tamsel::testing
