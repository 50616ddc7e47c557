#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/app.h"
#include "app/ports.h"
#include "common/path_text.h"
#include "settings/login_start.h"

namespace tamsel::testing {

// A settable wall clock; the awake reading follows advance() but not set() or sleep().
class FakeClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return now_; }
    std::chrono::steady_clock::time_point awake() const override { return awake_; }
    void set(std::chrono::system_clock::time_point moment) { now_ = moment; }
    void advance(std::chrono::milliseconds step) {
        now_ += step;
        awake_ += step;
    }
    // The computer sleeps: wall time passes, awake time does not.
    void sleep(std::chrono::milliseconds span) { now_ += span; }

private:
    std::chrono::system_clock::time_point now_{};
    std::chrono::steady_clock::time_point awake_{};
};

// Timers that fire only when the test advances the loop; advancing also moves the clock.
class FakeLoop : public Loop {
public:
    explicit FakeLoop(FakeClock& clock) : clock_(clock) {}
    TimerId after(int milliseconds, std::function<void()> callback) override;
    void cancel(TimerId id) override { timers_.erase(id); }
    // Runs every timer due within `span`, in due order, moving the clock to each due time.
    void advance(std::chrono::milliseconds span);
    // Runs the timers due now (zero-delay ones included).
    void run_due() { advance(std::chrono::milliseconds(0)); }
    std::size_t pending() const { return timers_.size(); }
    // Delays of the armed timers, for checks such as "a 3600 s delay arms 3600000 ms".
    std::vector<int> armed_delays() const;

private:
    struct Timer {
        std::int64_t due_ms;
        int delay_ms;
        std::function<void()> callback;
    };
    FakeClock& clock_;
    std::int64_t now_ms_ = 0;
    TimerId next_id_ = 0;
    std::map<TimerId, Timer> timers_;
};

// Records what the core asks of the window and answers with scripted values.
class RecordingShell : public Shell {
public:
    void configure_window(const std::string& title, int width, int height, int min_width, int min_height) override;
    void init_style() override { calls.push_back("init_style"); }
    void build_ui(App&) override { calls.push_back("build_ui"); }
    bool build_optional_dnd(App&) override { return dnd_supported; }
    void show_warning(const std::string& title, const std::string& text) override {
        warnings.emplace_back(title, text);
    }
    bool ask_yes_no(const std::string& title, const std::string& text) override {
        questions.emplace_back(title, text);
        return next_answer;
    }
    void show_info(const std::string& title, const std::string& text) override { infos.emplace_back(title, text); }
    void open_tool_window(MenuCommand command) override { opened.push_back(command); }
    std::string choose_folder(const std::string& title, const std::string& start_folder) override {
        folder_titles.push_back(title);
        folder_starts.push_back(start_folder);
        return next_folder;
    }
    void focus_field(FieldId field) override { focused.push_back(field); }
    void withdraw() override { calls.push_back("withdraw"); }
    void minimise() override { calls.push_back("minimise"); }
    void show_normal() override { calls.push_back("show_normal"); }
    void set_stay_on_top(bool on) override { calls.push_back(on ? "stay_on_top" : "stay_on_top_off"); }
    void destroy() override { calls.push_back("destroy"); }

    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> warnings;
    std::vector<std::pair<std::string, std::string>> questions;
    std::vector<std::pair<std::string, std::string>> infos;
    std::vector<MenuCommand> opened;
    std::vector<std::string> folder_titles;
    std::vector<std::string> folder_starts;
    std::vector<FieldId> focused;
    bool dnd_supported = true;
    bool next_answer = true;
    std::string next_folder;
};

class FakeTray : public Tray {
public:
    bool load() override { return loadable; }
    void create_icon(const std::string& tooltip, TrayMenuActions menu) override;
    void set_picture(const std::vector<std::uint8_t>& rgba) override { picture = rgba; }
    void set_tooltip(const std::string& text) override { tooltip = text; }
    void balloon(const std::string& text, const std::string& title) override;
    void stop() override { ++stops; }
    bool balloons_replace() const override { return replaces; }

    bool loadable = true;
    bool replaces = false;
    bool icon_fails = false;
    bool balloon_fails = false;
    int icons_created = 0;
    int stops = 0;
    std::string icon_title;  // the tooltip the icon was created with
    std::string tooltip;     // the tooltip now
    std::vector<std::uint8_t> picture;
    TrayMenuActions actions;
    std::vector<std::string> balloons;  // texts, in order
};

class FakeLoginStart : public LoginStart {
public:
    bool available() const override { return is_available; }
    std::pair<bool, std::string> read() const override { return {present, present ? "cmd" : ""}; }
    void set(bool enable) override;

    bool is_available = false;
    bool present = false;
    bool set_fails = false;
    std::vector<bool> writes;
};

// Counts what the app asks of sleep.
class FakeSleepInhibitor : public SleepInhibitor {
public:
    void hold(const std::string& why) override {
        held = true;
        reasons.push_back(why);
    }
    void release() override { held = false; }

    bool held = false;
    std::vector<std::string> reasons;
};

// A statistics event with the given counters and no labels.
inline event::Stats stats_event(std::int64_t total, std::int64_t new_, std::int64_t update = 0, std::int64_t skip = 0,
                                std::int64_t deleted = 0, std::int64_t errors = 0) {
    event::Stats event;
    event.stats.total = total;
    event.stats.new_ = new_;
    event.stats.update = update;
    event.stats.skip = skip;
    event.stats.deleted = deleted;
    event.stats.errors = errors;
    return event;
}

// A worker the test drives by hand: it is alive until the test ends it, and sends what the test says.
class ScriptedWorker : public Worker {
public:
    ScriptedWorker(WorkerRequest request, std::shared_ptr<EventQueue> queue, std::uint64_t id)
        : request(std::move(request)), queue_(std::move(queue)), id_(id) {}
    // Makes the backup root, as a real run does, so the next run into it is not taken for an unplugged disk.
    void start() override {
        started = alive = true;
        std::error_code ignored;
        std::filesystem::create_directories(path_from_utf8(request.dst), ignored);
    }
    bool is_alive() const override { return alive; }
    void stop() override { stop_requested = true; }
    std::uint64_t run_id() const override { return id_; }

    void send(EventPayload payload) { queue_->put(WorkerEvent{std::move(payload), id_}); }
    // Ends the thread: "finished" goes out and the worker is no longer alive.
    void finish(bool ok, std::string end_line = "") {
        send(event::Finished{ok, std::move(end_line)});
        alive = false;
    }

    WorkerRequest request;
    bool started = false;
    bool alive = false;
    bool stop_requested = false;

private:
    std::shared_ptr<EventQueue> queue_;
    std::uint64_t id_;
};

// Hands out ScriptedWorkers and keeps a pointer to each for the test.
class ScriptedWorkers {
public:
    WorkerFactory factory();
    ScriptedWorker& last() { return *made_.back(); }
    ScriptedWorker& at(std::size_t index) { return *made_.at(index); }
    std::size_t count() const { return made_.size(); }

private:
    // Shared, so a test can still drive a worker that the app has already dropped.
    std::vector<std::shared_ptr<ScriptedWorker>> made_;
    std::uint64_t next_id_ = 1000;
};

// Everything an App needs, with the fakes above and a config path in a temp folder.
struct AppRig {
    explicit AppRig(std::filesystem::path config_path, std::vector<std::string> args = {});
    AppPorts ports();

    FakeClock clock;
    FakeLoop loop{clock};
    RecordingShell shell;
    FakeTray tray;
    FakeLoginStart login_start;
    ScriptedWorkers workers;
    FakeSleepInhibitor sleep_inhibitor;
    std::vector<std::string> args;
    std::filesystem::path config_path;
    bool use_real_engine = false;
};

// A local time in the process time zone.
std::chrono::system_clock::time_point local_time(int year, int month, int day, int hour, int minute, int second = 0);

}  // namespace tamsel::testing
