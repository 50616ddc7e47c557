#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace tamsel {

// One job at a time on a thread of its own. The UI thread hears its progress and its end from
// a timer, so nothing the job does touches a widget: the job hands back what the UI thread
// does once it is over.
class BackgroundJob : public QObject {
public:
    using Finish = std::function<void()>;
    using Work = std::function<Finish()>;
    using Failed = std::function<void(const std::string& message)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    // `on_over` runs on the UI thread after each job's Finish or failure.
    BackgroundJob(Progress on_progress, std::function<void()> on_over);
    // Stops a running job and waits for it; what it hands back is then dropped.
    ~BackgroundJob() override;

    // `work` runs on the job's thread; its Finish, or `on_failure` with the message of what it
    // threw, runs on the UI thread afterwards. Only while no job runs.
    void start(Work work, Failed on_failure);
    bool running() const { return running_; }
    void stop() { stop_ = true; }
    const std::atomic<bool>* stop_flag() const { return &stop_; }
    // From the job's thread.
    void report(std::size_t done, std::size_t total);

private:
    void poll();

    Progress on_progress_;
    std::function<void()> on_over_;
    QTimer timer_;
    std::thread thread_;
    bool running_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> over_{false};
    std::atomic<std::size_t> done_{0};
    std::atomic<std::size_t> total_{0};
    Finish finish_;  // written by the job's thread before over_, read after it
};

}  // namespace tamsel
