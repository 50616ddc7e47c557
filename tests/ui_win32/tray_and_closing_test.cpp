/*
 * Tests the Win32 tray's icon with the shell, its three-item menu, how menu commands and shell
 * notifications are dispatched, and what closing the main window does with and without a tray. The
 * helpers below ask the shell directly whether the icon exists, instead of reading the tray's own
 * state. They drive clicks by sending the tray's callback message to its window. The window tests
 * reuse WindowTest, either swapping in the real tray or making the fake one unloadable.
 */
#include <windows.h>
#include <shellapi.h>

#include "ui_win32/tray_menu.h"
#include "ui_win32/utf16.h"
#include "ui_win32/win32_tray.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

// A click on the icon as the shell reports it: NIN_SELECT under the newer protocol, the
// mouse message itself under the older one; the tray heeds the one it agreed on.
void click_icon(const win32::Win32Tray& tray) {
    // Both messages go out, and the test expects `shown` to end at 1, so the message the tray does
    // not heed must run nothing.
    SendMessageW(tray.window(), win32::Win32Tray::CALLBACK_MESSAGE, 0, MAKELPARAM(NIN_SELECT, 1));
    SendMessageW(tray.window(), win32::Win32Tray::CALLBACK_MESSAGE, 0, MAKELPARAM(WM_LBUTTONUP, 1));
}

// Whether the shell knows the tray's icon: changing its tip succeeds only then.
bool shell_has_icon(const win32::Win32Tray& tray) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = tray.window();
    data.uID = win32::Win32Tray::ICON_ID;
    // Only the tip flag is set, so a successful modify touches nothing else; a failure means the
    // shell holds no icon for this window and ID.
    data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

TEST(Win32TrayTest, IconIsAddedTakesBalloonsAndIsRemoved) {
    win32::Win32Tray tray;
    ASSERT_TRUE(tray.load());
    EXPECT_FALSE(shell_has_icon(tray)) << "no icon before it is asked for";
    // With no icon yet, a balloon has nothing to attach to and throws.
    EXPECT_THROW(tray.balloon("早", "标题"), std::runtime_error);

    int shown = 0;
    // The four actions are show, run now, exit and one more; only the first counts here, since it
    // is the default item a click runs.
    tray.create_icon(APP_TITLE, TrayMenuActions{[&] { ++shown; }, [] {}, [] {}, [] {}});
    EXPECT_TRUE(shell_has_icon(tray));
    EXPECT_NO_THROW(tray.balloon("自动备份已完成✅", APP_TITLE));

    click_icon(tray);
    EXPECT_EQ(shown, 1) << "a click runs the default item once";

    // stop() is what removes the icon from the shell.
    tray.stop();
    EXPECT_FALSE(shell_has_icon(tray));
}

TEST(Win32TrayTest, MenuHoldsItsThreeItemsWithShowAsDefault) {
    const HMENU menu = win32::make_tray_menu();
    ASSERT_EQ(GetMenuItemCount(menu), 3);
    const std::pair<UINT, const char*> items[] = {
        {win32::TRAY_SHOW, "显示窗口"}, {win32::TRAY_RUN_NOW, "立即备份一次"}, {win32::TRAY_EXIT, "退出程序"}};
    for (int i = 0; i < 3; ++i) {
        wchar_t text[64] = {};
        // Reading by position pairs each menu slot with the same index in `items`, so the order is
        // checked as well as the IDs.
        GetMenuStringW(menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_EQ(GetMenuItemID(menu, i), items[i].first);
        EXPECT_EQ(win32::utf8(text), items[i].second);
    }
    // FALSE asks for the item's ID rather than its position, so it compares directly with
    // TRAY_SHOW.
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), win32::TRAY_SHOW);
    DestroyMenu(menu);
}

TEST(Win32TrayTest, EachItemRunsItsOwnActionAndADismissedMenuNone) {
    std::string ran;
    const TrayMenuActions actions{[&] { ran += "show "; }, [&] { ran += "run_now "; }, [&] { ran += "exit "; }, [] {}};
    // Command 0 stands for a menu dismissed without a choice; it must append nothing, so `ran`
    // holds only the three named words.
    for (const UINT command : {0U, static_cast<UINT>(win32::TRAY_SHOW), static_cast<UINT>(win32::TRAY_RUN_NOW),
                               static_cast<UINT>(win32::TRAY_EXIT)}) {
        win32::run_tray_command(command, actions);
    }
    EXPECT_EQ(ran, "show run_now exit ");
}

struct GestureCase {
    UINT event;
    bool version4;
    win32::TrayGesture gesture;
};

TEST(Win32TrayTest, NotificationsMapToShowOrMenuInBothProtocols) {
    using win32::TrayGesture;
    // Under version 4, NIN_SELECT, NIN_KEYSELECT and WM_CONTEXTMENU carry the gestures, so raw
    // mouse-ups map to None. Under the older protocol the raw mouse messages carry them. A balloon
    // click maps the same way in both.
    const GestureCase cases[] = {
        {NIN_SELECT, true, TrayGesture::Show},       {NIN_KEYSELECT, true, TrayGesture::Show},
        {WM_CONTEXTMENU, true, TrayGesture::Menu},   {WM_LBUTTONUP, true, TrayGesture::None},
        {WM_RBUTTONUP, true, TrayGesture::None},     {WM_MOUSEMOVE, true, TrayGesture::None},
        {WM_LBUTTONUP, false, TrayGesture::Show},    {WM_LBUTTONDBLCLK, false, TrayGesture::Show},
        {WM_RBUTTONUP, false, TrayGesture::Menu},    {WM_MOUSEMOVE, false, TrayGesture::None},
        {NIN_BALLOONUSERCLICK, true, TrayGesture::BalloonClick},
        {NIN_BALLOONUSERCLICK, false, TrayGesture::BalloonClick},
    };
    for (const GestureCase& c : cases) {
        EXPECT_EQ(win32::tray_gesture(c.event, c.version4), c.gesture) << c.event << " v4=" << c.version4;
    }
}

// The window with the real tray behind the app.
class TrayWindowTest : public WindowTest {
protected:
    // The real tray is a member of this derived fixture, so it exists before SetUp builds the
    // ports through this override.
    Tray& tray() override { return real_tray; }
    win32::Win32Tray real_tray;
};

TEST_F(TrayWindowTest, CloseHidesIntoTheTrayAndShowBringsTheWindowBack) {
    ASSERT_TRUE(app->tray_available);
    // The icon is only created on the first hide.
    EXPECT_FALSE(shell_has_icon(real_tray)) << "the tray stays empty until the first hide";

    // With a tray, a close only hides the window and adds the icon.
    SendMessageW(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window.handle()));
    EXPECT_FALSE(window.destroyed());
    EXPECT_TRUE(shell_has_icon(real_tray));

    click_icon(real_tray);
    // Showing the window goes through the loop, so run_due is needed before the window is visible.
    loop.run_due();
    EXPECT_TRUE(IsWindowVisible(window.handle()));
    EXPECT_TRUE(GetWindowLongW(window.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) << "on top for a moment";
    loop.advance(std::chrono::milliseconds(200));
    // Advancing the fake clock 200 ms runs the timer that drops the topmost style again.
    EXPECT_FALSE(GetWindowLongW(window.handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    app->exit_app();
    EXPECT_TRUE(window.destroyed());
    EXPECT_FALSE(shell_has_icon(real_tray)) << "exit takes the icon away";
}

class NoTrayWindowTest : public WindowTest {
protected:
    // With an unloadable tray the app has nowhere to hide to, so close ends the program and hide
    // only minimises.
    NoTrayWindowTest() { fake_tray.loadable = false; }
};

TEST_F(NoTrayWindowTest, CloseEndsTheProgramAndHideMinimises) {
    click(control("btn_hide"));
    EXPECT_TRUE(IsIconic(window.handle()));
    // The handle is kept before the close so IsWindow can confirm the OS window is really gone.
    const HWND handle = window.handle();
    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(window.destroyed());
    EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
}  // namespace tamsel::testing
