#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/startup_flags.h"
#include "settings/config_path.h"
#include "settings/login_start.h"
#include "ui/chinese_translations.h"
#include "ui/instance_guard.h"
#include "ui/main_window.h"
#ifdef TAMSEL_LOGIND_INHIBITOR
#include "ui/logind_sleep_inhibitor.h"
#endif
#include "ui/qt_loop.h"
#include "ui/qt_tray.h"
#include "app/system_clock.h"
#include "ui/tray_picture.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // The window often hides into the tray while a dialog closes; only exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName("tamsel-backup");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(tamsel::tray_picture())));
    tamsel::install_chinese_translations(application);

    std::vector<std::string> args;
    for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(arg.toStdString());

    tamsel::InstanceGuard instance(tamsel::CONFIG_PATH());
    // Asked to exit with nothing running: there is nothing to do.
    if (instance.hand_over(args) || tamsel::parse_startup_flags(args).exit_program) return 0;

    tamsel::SystemClock clock;
    tamsel::QtLoop loop;
    tamsel::MainWindow window;
    tamsel::QtTray tray;
    const std::unique_ptr<tamsel::LoginStart> login_start = tamsel::make_platform_login_start();
    tamsel::AppPorts ports{clock, loop, window, tray, *login_start, args, tamsel::CONFIG_PATH()};
#ifdef TAMSEL_LOGIND_INHIBITOR
    tamsel::LogindSleepInhibitor sleep_inhibitor;
    ports.sleep_inhibitor = &sleep_inhibitor;
#endif
    tamsel::App app(std::move(ports));
    // After the app: a start-up hide it has already done must not be undone here.
    window.show_at_start();
    instance.listen([&app](const std::vector<std::string>& launch_args) { app.on_second_launch(launch_args); });

    const int code = QApplication::exec();
    // A backup may still be running on its detached thread; end without waiting for it and
    // without running destructors it could race.
    if (app.worker_alive()) std::_Exit(code);
    return code;
}
