#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_model.h"
#include "engine/event_queue.h"
#include "engine/run_options.h"
#include "settings/settings_form.h"

namespace tamsel {

class App;

// Wall-clock time; local dates follow the process time zone.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // A monotonic reading that stands still while the computer sleeps: the wall clock moving
    // much further than it between two plan checks tells a resume.
    virtual std::chrono::steady_clock::time_point awake() const = 0;
};

using TimerId = std::uint64_t;

// One-shot timers on the UI loop.
class Loop {
public:
    virtual ~Loop() = default;
    virtual TimerId after(int milliseconds, std::function<void()> callback) = 0;
    virtual void cancel(TimerId id) = 0;
};

// What the core asks of the main window.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void configure_window(const std::string& title, int width, int height, int min_width,
                                  int min_height) = 0;
    virtual void init_style() = 0;
    virtual void build_ui(App& app) = 0;           // widgets bound to the app's fields
    virtual bool build_optional_dnd(App& app) = 0;  // true when drops are supported
    virtual void show_warning(const std::string& title, const std::string& text) = 0;
    virtual bool ask_yes_no(const std::string& title, const std::string& text) = 0;
    virtual void show_info(const std::string& title, const std::string& text) = 0;
    // Opens (or raises) the window a menu item stands for; the main window stays usable meanwhile.
    virtual void open_tool_window(MenuCommand command) = 0;
    // The picked folder's text, or empty when cancelled. The picker opens at `start_folder`, or at
    // its own default when that is empty.
    virtual std::string choose_folder(const std::string& title, const std::string& start_folder) = 0;
    // Puts the keyboard focus into the entry of a form field.
    virtual void focus_field(FieldId field) = 0;
    virtual void withdraw() = 0;
    virtual void minimise() = 0;
    virtual void show_normal() = 0;  // visible, normal state, raised, focused
    virtual void set_stay_on_top(bool on) = 0;
    virtual void destroy() = 0;
};

struct TrayMenuActions {
    std::function<void()> show;     // "显示窗口", also the icon's default action
    std::function<void()> run_now;  // "立即备份一次"
    std::function<void()> exit;     // "退出程序"
    std::function<void()> balloon_clicked;
};

// The tray icon service.
class Tray {
public:
    virtual ~Tray() = default;
    // Loads the service and draws the picture; false when either is missing.
    virtual bool load() = 0;
    // Creates the icon with its menu and its tooltip; throws when it can't.
    virtual void create_icon(const std::string& tooltip, TrayMenuActions actions) = 0;
    // Shows a TRAY_ICON_SIZE² picture of R, G, B, A bytes (rows from the top) as the icon's; may throw.
    virtual void set_picture(const std::vector<std::uint8_t>& rgba) = 0;
    virtual void set_tooltip(const std::string& text) = 0;  // may throw
    virtual void balloon(const std::string& text, const std::string& title) = 0;  // may throw
    virtual void stop() = 0;                                                      // may throw
    // True where a new balloon replaces the shown one at once, so two in a row leave only the second.
    virtual bool balloons_replace() const = 0;
};

// Keeps the computer from sleeping while a run copies, where the system offers a way.
class SleepInhibitor {
public:
    virtual ~SleepInhibitor() = default;
    virtual void hold(const std::string& why) = 0;  // must not throw; a second hold keeps the first
    virtual void release() = 0;                     // must not throw; nothing held is fine
};

// A running backup as the app sees it.
class Worker {
public:
    virtual ~Worker() = default;
    virtual void start() = 0;
    virtual bool is_alive() const = 0;
    virtual void stop() = 0;
    virtual std::uint64_t run_id() const = 0;
};

struct WorkerRequest {
    std::string src;
    std::string dst;
    RunOptions options;
    std::optional<std::string> log_file;
    CleanupSettings cleanup;
};

using WorkerFactory =
    std::function<std::unique_ptr<Worker>(const WorkerRequest&, std::shared_ptr<EventQueue>)>;

// The real engine behind the Worker port.
WorkerFactory engine_worker_factory();

}  // namespace tamsel
