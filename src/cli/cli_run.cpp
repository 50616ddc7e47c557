#include "cli/cli_run.h"

#include <chrono>
#include <deque>
#include <iostream>
#include <thread>

#include "archive/cleanup_hooks.h"
#include "cli/progress_bar.h"
#include "cli/run_summary.h"
#include "cli/stop_signals.h"
#include "cli/terminal.h"
#include "engine/backup_worker.h"

namespace tamsel::cli {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The live line on stderr; drawn only on a terminal and at most ten times a second.
class ProgressDisplay {
public:
    explicit ProgressDisplay(bool enabled) : enabled_(enabled) {}

    void update(const event::Progress& progress) {
        const auto now = Clock::now();
        if (!enabled_ || now - last_draw_ < 100ms) return;
        last_draw_ = now;
        const double seconds = std::chrono::duration<double>(now - started_).count();
        const double rate = seconds > 0 ? progress.current / seconds : 0.0;
        std::cerr << "\r\033[K" << progress_line(progress, rate, stderr_columns() - 1) << std::flush;
        shown_ = true;
    }

    void clear() {
        if (!shown_) return;
        std::cerr << "\r\033[K" << std::flush;
        shown_ = false;
        last_draw_ = {};
    }

private:
    bool enabled_;
    bool shown_ = false;
    Clock::time_point started_ = Clock::now();
    Clock::time_point last_draw_{};
};

struct EventPrinter {
    const CliOptions& options;
    ProgressDisplay& display;
    RunOutcome outcome;
    bool done = false;

    void operator()(const event::Log& log) {
        if (options.quiet) return;
        display.clear();
        std::cout << log.text << '\n';
    }
    void operator()(const event::Phase&) {}
    void operator()(const event::Progress& progress) { display.update(progress); }
    void operator()(const event::Stats& stats) { outcome.stats = stats.stats; }
    void operator()(const event::FileBytes&) {}
    void operator()(const event::Finished& finished) {
        outcome.finished = finished.ok;
        outcome.end_line = finished.end_line;
        done = true;
    }
};

}  // namespace

int run_backup_command(const CliOptions& options) {
    auto queue = std::make_shared<EventQueue>();
    RunOptions run_options = parse_run_options(options.mode, options.compare);
    run_options.trigger = "cli";
    run_options.max_jobs = options.max_jobs;
    BackupWorker worker(options.src, options.dst, std::move(run_options), queue, options.log_file);
    worker.set_archive_hooks(archive::cleanup_hooks(options.rules, options.reserve_bytes, std::chrono::system_clock::now));
    ProgressDisplay display(stderr_is_terminal());
    EventPrinter printer{options, display, {}};
    install_stop_signals();
    worker.start();
    while (!printer.done) {
        if (stop_requested()) worker.stop();
        // The wait ends at once when an event arrives; its timeout only bounds how late a stop signal is seen.
        const std::deque<WorkerEvent> events = queue->wait_take_all(20ms);
        for (const WorkerEvent& event : events) {
            if (!printer.done) std::visit(printer, event.payload);
        }
        std::cout << std::flush;
        // While events come fast, let them gather before the next wait: waking once per event
        // cost an unchanged rerun of 20,000 files three futex calls per file and doubled its
        // time. Slow ones (big files) are taken as they come, so the end is seen at once.
        constexpr std::size_t FAST_EVENTS = 16;
        if (!printer.done && events.size() >= FAST_EVENTS) std::this_thread::sleep_for(5ms);
    }
    display.clear();
    // "finished" is the worker's last act; let its thread return before static objects go.
    while (worker.is_alive()) std::this_thread::sleep_for(100us);

    std::cout << (options.json ? summary_json(printer.outcome) : summary_text(printer.outcome)) << std::endl;
    return exit_status(printer.outcome);
}

}  // namespace tamsel::cli
