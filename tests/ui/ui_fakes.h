#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ports.h"

namespace tamsel::testing {

// A fixed Monday noon, far from any default plan time.
class FakeClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override {
        return std::chrono::system_clock::from_time_t(1717416000);  // 2024-06-03 12:00 UTC
    }
    std::chrono::steady_clock::time_point awake() const override { return {}; }
};

// Timers that only run when the test says so.
class FakeLoop : public Loop {
public:
    TimerId after(int milliseconds, std::function<void()> callback) override {
        timers_.emplace(++last_, Timer{milliseconds, std::move(callback)});
        return last_;
    }
    void cancel(TimerId id) override { timers_.erase(id); }

    // Runs, once, every armed timer with this delay (new ones wait for the next call).
    void run_due(int milliseconds) {
        std::vector<std::function<void()>> due;
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->second.milliseconds == milliseconds) {
                due.push_back(std::move(it->second.callback));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& callback : due) callback();
    }

private:
    struct Timer {
        int milliseconds;
        std::function<void()> callback;
    };
    std::map<TimerId, Timer> timers_;
    TimerId last_ = 0;
};

// Records what the app asks of its tray; forwards to a real tray when given one.
class SpyTray : public Tray {
public:
    explicit SpyTray(bool available, Tray* real = nullptr) : available_(available), real_(real) {}

    bool load() override { return real_ ? real_->load() : available_; }
    void create_icon(const std::string& title, TrayMenuActions actions) override {
        ++icons_created;
        if (real_) real_->create_icon(title, std::move(actions));
    }
    void set_picture(const std::vector<std::uint8_t>& rgba) override {
        if (real_) real_->set_picture(rgba);
    }
    void set_tooltip(const std::string& text) override {
        if (real_) real_->set_tooltip(text);
    }
    void balloon(const std::string& text, const std::string& title) override {
        balloons.push_back(text);
        if (real_) real_->balloon(text, title);
    }
    void stop() override {
        ++stops;
        if (real_) real_->stop();
    }
    bool balloons_replace() const override { return real_ ? real_->balloons_replace() : false; }

    int icons_created = 0;
    int stops = 0;
    std::vector<std::string> balloons;

private:
    bool available_;
    Tray* real_;
};

// A backup that runs only as long as the test says, sending nothing by itself.
class FakeWorker : public Worker {
public:
    FakeWorker(std::shared_ptr<bool> alive, std::uint64_t run_id) : alive_(std::move(alive)), run_id_(run_id) {}
    void start() override { *alive_ = true; }
    bool is_alive() const override { return *alive_; }
    void stop() override {}
    std::uint64_t run_id() const override { return run_id_; }

private:
    std::shared_ptr<bool> alive_;
    std::uint64_t run_id_;
};

}  // namespace tamsel::testing
