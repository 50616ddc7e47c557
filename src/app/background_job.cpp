/*
 * Runs one work function on its own thread while the UI thread polls for its end. The thread
 * stores a Finish, or a wrapper of the thrown message, then sets over_. poll either reports
 * progress or joins and runs that Finish, then on_over.
 */
#include "app/background_job.h"

#include <exception>
#include <utility>

namespace tamsel {

BackgroundJob::BackgroundJob(Ticking set_ticking, Progress on_progress, std::function<void()> on_over)
    : set_ticking_(std::move(set_ticking)), on_progress_(std::move(on_progress)), on_over_(std::move(on_over)) {}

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
    // Assigning over a still-joinable thread calls std::terminate, so poll or cancel must have
    // joined any earlier job.
    thread_ = std::thread([this, work = std::move(work), on_failure = std::move(on_failure)] {
        try {
            finish_ = work();
        } catch (const std::exception& e) {
            finish_ = [on_failure, message = std::string(e.what())] { on_failure(message); };
        }
        // Release pairs with poll's acquire, so finish_ is fully written before the UI thread
        // reads it.
        over_.store(true, std::memory_order_release);
    });
    set_ticking_(true);
}

void BackgroundJob::cancel() {
    if (!running_) return;
    stop_ = true;
    thread_.join();
    finish_ = nullptr;
    running_ = false;
    set_ticking_(false);
    on_over_();
}

void BackgroundJob::report(std::size_t done, std::size_t total) {
    total_ = total;
    done_ = done;
}

void BackgroundJob::poll() {
    if (!running_) return;
    if (!over_.load(std::memory_order_acquire)) {
        on_progress_(done_, total_);
        return;
    }
    thread_.join();
    set_ticking_(false);
    running_ = false;
    // Clearing finish_ before calling it keeps a later poll from running it twice.
    const Finish finish = std::exchange(finish_, nullptr);
    if (finish) finish();
    on_over_();
}

}  // namespace tamsel
