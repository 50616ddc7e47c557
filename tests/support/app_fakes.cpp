/*
 * Test doubles for the app. FakeLoop fires its timers against a fake clock in due order as time is
 * advanced. RecordingShell logs calls as strings, while FakeTray and FakeLoginStart record what
 * they were asked and can be set to throw. ScriptedWorkers hands out workers whose scripted state
 * the test keeps hold of, and AppRig bundles all of these into the AppPorts the app is built from.
 */
#include "app_fakes.h"

#include <ctime>
#include <stdexcept>

namespace tamsel::testing {

// Ids start at 1 and rise by one per timer; each timer is due at the current fake time plus its
// delay.
TimerId FakeLoop::after(int milliseconds, std::function<void()> callback) {
    timers_.emplace(++next_id_, Timer{now_ms_ + milliseconds, milliseconds, std::move(callback)});
    return next_id_;
}

// Repeatedly picks the earliest timer due by the end, moves the clock to it, and runs it. Timers
// armed by callbacks within the span also fire. For example, from 0 with timers at 50 and 100,
// advancing 120 runs 50, then 100, and stops at 120.
void FakeLoop::advance(std::chrono::milliseconds span) {
    const std::int64_t end = now_ms_ + span.count();
    while (true) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due_ms <= end && (next == timers_.end() || it->second.due_ms < next->second.due_ms)) {
                next = it;
            }
        }
        if (next == timers_.end()) break;
        // A timer due in the past runs at the current time, so the clock never moves backwards.
        const std::int64_t due = std::max(next->second.due_ms, now_ms_);
        clock_.advance(std::chrono::milliseconds(due - now_ms_));
        now_ms_ = due;
        // The callback is taken out and its timer erased before the call, so the callback may arm
        // new timers without invalidating the search.
        auto callback = std::move(next->second.callback);
        timers_.erase(next);
        callback();
    }
    clock_.advance(std::chrono::milliseconds(end - now_ms_));
    now_ms_ = end;
}

std::vector<int> FakeLoop::armed_delays() const {
    std::vector<int> delays;
    for (const auto& [id, timer] : timers_) delays.push_back(timer.delay_ms);
    return delays;
}

void RecordingShell::configure_window(const std::string& title, int width, int height, int min_width,
                                      int min_height) {
    calls.push_back("configure_window " + title + " " + std::to_string(width) + "x" + std::to_string(height) +
                    " min " + std::to_string(min_width) + "x" + std::to_string(min_height));
}

void FakeTray::create_icon(const std::string& tooltip_text, TrayMenuActions menu) {
    if (icon_fails) throw std::runtime_error("no tray icon");
    ++icons_created;
    icon_title = tooltip = tooltip_text;
    actions = std::move(menu);
}

// The text is recorded before the possible throw, so failed balloons still show up in the list.
void FakeTray::balloon(const std::string& text, const std::string&) {
    balloons.push_back(text);
    if (balloon_fails) throw std::runtime_error("no balloon");
}

// A failing write records nothing and leaves present unchanged.
void FakeLoginStart::set(bool enable) {
    if (set_fails) throw std::runtime_error("login start can't be written");
    writes.push_back(enable);
    present = enable;
}

namespace {

// Forwards to a ScriptedWorker shared with ScriptedWorkers, so the test can still reach each
// worker after the app takes ownership of the unique_ptr.
class SharedWorkerHandle final : public Worker {
public:
    explicit SharedWorkerHandle(std::shared_ptr<ScriptedWorker> worker) : worker_(std::move(worker)) {}
    void start() override { worker_->start(); }
    bool is_alive() const override { return worker_->is_alive(); }
    void stop() override { worker_->stop(); }
    std::uint64_t run_id() const override { return worker_->run_id(); }

private:
    std::shared_ptr<ScriptedWorker> worker_;
};

}  // namespace

WorkerFactory ScriptedWorkers::factory() {
    // The lambda captures this, so the ScriptedWorkers must outlive every use of the factory;
    // workers are numbered from 1.
    return [this](const WorkerRequest& request, std::shared_ptr<EventQueue> queue) -> std::unique_ptr<Worker> {
        made_.push_back(std::make_shared<ScriptedWorker>(request, std::move(queue), ++next_id_));
        return std::make_unique<SharedWorkerHandle>(made_.back());
    };
}

AppRig::AppRig(std::filesystem::path config, std::vector<std::string> launch_args)
    : args(std::move(launch_args)), config_path(std::move(config)) {}

AppPorts AppRig::ports() {
    AppPorts ports{clock, loop, shell, tray, login_start, args, config_path};
    // With the real engine, worker_factory is left at whatever AppPorts holds by default.
    if (!use_real_engine) ports.worker_factory = workers.factory();
    ports.sleep_inhibitor = &sleep_inhibitor;
    return ports;
}

std::chrono::system_clock::time_point local_time(int year, int month, int day, int hour, int minute, int second) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // tm_isdst of -1 lets mktime work out daylight saving; the year and month are given in their
    // usual calendar form.
    parts.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

}  // namespace tamsel::testing
