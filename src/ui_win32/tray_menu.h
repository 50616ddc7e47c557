#pragma once

#include <windows.h>

#include "app/ports.h"

namespace tamsel::win32 {

// The tray icon's menu: "显示窗口" (the default item), "立即备份一次", "退出程序".
enum TrayCommand : UINT { TRAY_SHOW = 1, TRAY_RUN_NOW, TRAY_EXIT };
HMENU make_tray_menu();
// Runs the action of the chosen item; 0 (the menu dismissed) runs nothing.
void run_tray_command(UINT command, const TrayMenuActions& actions);

// What a notification from the icon asks for. With NOTIFYICON_VERSION_4 the shell reports a
// chosen icon as NIN_SELECT (mouse) or NIN_KEYSELECT (keyboard) and a menu request as
// WM_CONTEXTMENU; the older protocol sends the mouse messages themselves.
enum class TrayGesture { None, Show, Menu, BalloonClick };
TrayGesture tray_gesture(UINT event, bool version4);

}  // namespace tamsel::win32
