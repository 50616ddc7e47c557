#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace tamsel {

// One job at a time on a thread of its own, for any shell. The UI thread hears its progress and
// its end by calling poll() from a timer the shell runs while `set_ticking` says so, so nothing
// the job does touches a widget: the job hands back what the UI thread does once it is over.
class BackgroundJob {
public:
    using Finish = std::function<void()>;
    using Work = std::function<Finish()>;
    using Failed = std::function<void(const std::string& message)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;
    using Ticking = std::function<void(bool on)>;

    // `on_over` runs on the UI thread after each job's Finish or failure.
    BackgroundJob(Ticking set_ticking, Progress on_progress, std::function<void()> on_over);
    // Stops a running job and waits for it; what it hands back is then dropped.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // `work` runs on the job's thread; its Finish, or `on_failure` with the message of what it
    // threw, runs on the UI thread afterwards. Only while no job runs.
    void start(Work work, Failed on_failure);
    bool running() const { return running_; }
    void stop() { stop_ = true; }
    // Stops a running job and waits for it, on the UI thread: what it hands back is dropped,
    // the timer is no longer asked for and `on_over` runs, so the shell is idle again at once.
    void cancel();
    const std::atomic<bool>* stop_flag() const { return &stop_; }
    // From the job's thread.
    void report(std::size_t done, std::size_t total);
    // On each tick of the shell's timer.
    void poll();

private:
    Ticking set_ticking_;
    Progress on_progress_;
    std::function<void()> on_over_;
    std::thread thread_;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> over_{false};
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    Finish finish_;  // written by the job's thread before over_, read after it
};

// How often a shell's timer calls poll() while a job runs.
inline constexpr int BACKGROUND_JOB_POLL_MS = 50;

}  // namespace tamsel
