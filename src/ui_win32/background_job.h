#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace tamsel::win32 {

// One job at a time on a thread of its own. The window that owns it hears its progress and its
// end from a timer of its own (WM_TIMER with TIMER_ID, passed to poll()), so nothing the job
// does touches a control: the job hands back what the UI thread does once it is over.
class BackgroundJob {
public:
    static constexpr UINT_PTR TIMER_ID = 0x7a51;

    using Finish = std::function<void()>;
    using Work = std::function<Finish()>;
    using Failed = std::function<void(const std::string& message)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    // `on_over` runs on the UI thread after each job's Finish or failure.
    BackgroundJob(HWND window, Progress on_progress, std::function<void()> on_over);
    // Stops a running job and waits for it; what it hands back is then dropped.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // `work` runs on the job's thread; its Finish, or `on_failure` with the message of what it
    // threw, runs on the UI thread afterwards. Only while no job runs.
    void start(Work work, Failed on_failure);
    bool running() const { return running_; }
    void stop() { stop_ = true; }
    const std::atomic<bool>* stop_flag() const { return &stop_; }
    // From the job's thread.
    void report(std::size_t done, std::size_t total);
    // On the window's WM_TIMER with TIMER_ID.
    void poll();

private:
    HWND window_;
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

}  // namespace tamsel::win32
