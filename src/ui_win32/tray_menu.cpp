/*
 * Builds the tray icon's popup menu and runs the action of the chosen item. It also turns the
 * icon's callback events into gestures under either notification protocol.
 */
#include "ui_win32/tray_menu.h"

#include <shellapi.h>

namespace tamsel::win32 {

HMENU make_tray_menu() {
    const HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, TRAY_SHOW, L"显示窗口");
    AppendMenuW(menu, MF_STRING, TRAY_RUN_NOW, L"立即备份一次");
    AppendMenuW(menu, MF_STRING, TRAY_EXIT, L"退出程序");
    // FALSE means the item is named by command id, not by position.
    SetMenuDefaultItem(menu, TRAY_SHOW, FALSE);
    return menu;
}

void run_tray_command(UINT command, const TrayMenuActions& actions) {
    // Any other id, 0 included, matches none of the three tests.
    if (command == TRAY_SHOW) actions.show();
    if (command == TRAY_RUN_NOW) actions.run_now();
    if (command == TRAY_EXIT) actions.exit();
}

TrayGesture tray_gesture(UINT event, bool version4) {
    // A balloon click is tested first because both protocols report it the same way.
    if (event == NIN_BALLOONUSERCLICK) return TrayGesture::BalloonClick;
    if (version4) {
        if (event == NIN_SELECT || event == NIN_KEYSELECT) return TrayGesture::Show;
        if (event == WM_CONTEXTMENU) return TrayGesture::Menu;
        return TrayGesture::None;
    }
    // Under the older protocol, a left click or double click shows the window, and releasing the
    // right button asks for the menu.
    if (event == WM_LBUTTONUP || event == WM_LBUTTONDBLCLK) return TrayGesture::Show;
    if (event == WM_RBUTTONUP) return TrayGesture::Menu;
    return TrayGesture::None;
}

}  // namespace tamsel::win32
