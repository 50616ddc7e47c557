// The Windows desktop program: the app core on the native window, tray and timers.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/startup_flags.h"
#include "app/system_clock.h"
#include "settings/config_path.h"
#include "settings/login_start.h"
#include "ui_win32/command_line.h"
#include "ui_win32/execution_state_sleep_inhibitor.h"
#include "ui_win32/instance_guard.h"
#include "ui_win32/main_window.h"
#include "ui_win32/win32_loop.h"
#include "ui_win32/win32_tray.h"

namespace {

// Tab, the arrows and Enter move between the controls of the main window and of the windows it
// owns (the 版本与恢复 window) as in a dialog.
bool takes_dialog_keys(const tamsel::win32::MainWindow& window, MSG& message) {
    if (window.handle() == nullptr || message.hwnd == nullptr) return false;
    const HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (top != window.handle() && GetWindow(top, GW_OWNER) != window.handle()) return false;
    return IsDialogMessageW(top, &message) != FALSE;
}

// Runs the messages of this thread until the window is gone; keyboard moves between
// controls as in a dialog.
int run_messages(tamsel::win32::MainWindow& window) {
    MSG message;
    while (!window.destroyed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0 || got == -1) return got == 0 ? static_cast<int>(message.wParam) : 1;
        if (takes_dialog_keys(window, message)) {
            window.keep_in_view(GetFocus());  // the keyboard may have moved to a control scrolled away
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int main() {
    // The folder picker is a COM object of the shell.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    const std::vector<std::string> args = tamsel::win32::process_arguments();
    tamsel::win32::InstanceGuard instance(tamsel::CONFIG_PATH());
    // Asked to exit with nothing running: there is nothing to do.
    if (instance.hand_over(args) || tamsel::parse_startup_flags(args).exit_program) return 0;

    tamsel::SystemClock clock;
    tamsel::win32::Win32Loop loop;
    tamsel::win32::MainWindow window;
    tamsel::win32::Win32Tray tray;
    const std::unique_ptr<tamsel::LoginStart> login_start = tamsel::make_platform_login_start();
    tamsel::AppPorts ports{clock, loop, window, tray, *login_start, args, tamsel::CONFIG_PATH()};
    tamsel::win32::ExecutionStateSleepInhibitor sleep_inhibitor;
    ports.sleep_inhibitor = &sleep_inhibitor;
    tamsel::App app(ports);
    // After the app: a start-up hide it has already done must not be undone here.
    window.show_at_start();
    instance.listen([&app](const std::vector<std::string>& launch_args) { app.on_second_launch(launch_args); });

    const int code = run_messages(window);
    // A backup may still be running on its detached thread; end without waiting for it and
    // without running destructors it could race.
    if (app.worker_alive()) std::_Exit(code);
    return code;
}
