// The window's event pump while a fast backup runs: the real engine copies or checks SRC into
// DST behind the real window (offscreen), and every timer callback of the window's loop (the
// pump's passes, and the schedule ticks) is timed. Prints the longest and the median callback.
// Usage: tamsel-pump-bench SRC DST   (settings and login start go to a temporary folder)
#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/app.h"
#include "settings/login_start.h"
#include "ui/main_window.h"
#include "ui/qt_loop.h"
#include "ui/qt_tray.h"
#include "ui/system_clock.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// The window's own loop, with each callback's duration written down.
class TimedLoop : public tamsel::Loop {
public:
    explicit TimedLoop(tamsel::Loop& inner) : inner_(inner) {}

    tamsel::TimerId after(int milliseconds, std::function<void()> callback) override {
        return inner_.after(milliseconds, [this, callback = std::move(callback)] {
            const auto start = std::chrono::steady_clock::now();
            callback();
            durations.push_back(Milliseconds(std::chrono::steady_clock::now() - start).count());
        });
    }
    void cancel(tamsel::TimerId id) override { inner_.cancel(id); }

    std::vector<double> durations;

private:
    tamsel::Loop& inner_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tamsel-pump-bench SRC DST\n");
        return 64;
    }
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "tamsel-pump-bench";
    std::filesystem::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);

    tamsel::SystemClock clock;
    tamsel::QtLoop qt_loop;
    TimedLoop loop(qt_loop);
    tamsel::MainWindow window;
    tamsel::QtTray tray;
    const auto login_start = tamsel::make_platform_login_start();
    tamsel::App app(tamsel::AppPorts{clock, loop, window, tray, *login_start, {}, settings / "settings.json"});
    window.show_at_start();
    loop.durations.clear();  // start-up is not the pump under load

    app.src_var.set(argv[1]);
    app.dst_var.set(argv[2]);
    const auto started = std::chrono::steady_clock::now();
    app.start_backup_manual();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!app.run_in_progress()) QApplication::quit();
    });
    watch.start(20);
    QApplication::exec();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::vector<double> passes = loop.durations;
    std::sort(passes.begin(), passes.end());
    const double median = passes.empty() ? 0.0 : passes[passes.size() / 2];
    const double longest = passes.empty() ? 0.0 : passes.back();
    std::printf("pump: %zu passes in %.2f s; longest %.2f ms, median %.2f ms; %s\n", passes.size(), seconds, longest,
                median, app.last_result_var.get().c_str());
    std::filesystem::remove_all(settings);
    return 0;
}
