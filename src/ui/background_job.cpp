/*
 * Runs work on a std::thread and reports through a 50 ms QTimer on the UI thread. poll relays the
 * counters until over_ is set, then joins, stops the timer, and runs the stored Finish before
 * on_over_.
 */
#include "ui/background_job.h"

#include <exception>

namespace tamsel {

namespace {

constexpr int POLL_MS = 50;

}  // namespace

BackgroundJob::BackgroundJob(Progress on_progress, std::function<void()> on_over)
    : on_progress_(std::move(on_progress)), on_over_(std::move(on_over)) {
    timer_.setInterval(POLL_MS);
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
}

BackgroundJob::~BackgroundJob() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void BackgroundJob::start(Work work, Failed on_failure) {
    running_ = true;
    stop_ = false;
    over_ = false;
    done_ = 0;
    total_ = 0;
    thread_ = std::thread([this, work = std::move(work), on_failure = std::move(on_failure)] {
        try {
            finish_ = work();
        } catch (const std::exception& e) {
            // A throw becomes a Finish that calls on_failure, so both outcomes reach the UI thread
            // by one path.
            finish_ = [on_failure, message = std::string(e.what())] { on_failure(message); };
        }
        over_.store(true, std::memory_order_release);
    });
    timer_.start();
}

void BackgroundJob::report(std::size_t done, std::size_t total) {
    total_ = total;
    done_ = done;
}

void BackgroundJob::poll() {
    if (!over_.load(std::memory_order_acquire)) {
        on_progress_(done_, total_);
        return;
    }
    thread_.join();
    timer_.stop();
    running_ = false;
    // Moved out and cleared before it runs, so a Finish that starts a new job can't lose that
    // job's result.
    const Finish finish = std::move(finish_);
    finish_ = nullptr;
    if (finish) finish();
    on_over_();
}

}  // namespace tamsel
