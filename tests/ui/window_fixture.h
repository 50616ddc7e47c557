/*
 * Runs the real main window and App against fakes. `ScriptedWindow` overrides every dialog to
 * record its call and answer from a field, because a modal dialog would block the test.
 * `WindowTest` first points HOME at a temporary folder through its members. It then builds the App
 * in SetUp from the virtual `ports()`, so subclasses can swap clock, loop or worker. That call
 * cannot sit in the constructor, because virtual calls made during construction do not reach the
 * subclass override. Tests read the recorded vectors to check what the app showed or asked.
 */
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <memory>

#include "app/app.h"
#include "settings/login_start.h"
#include "tree_fixture.h"
#include "ui/main_window.h"
#include "ui_fakes.h"

namespace tamsel::testing {

// The real window with its dialogs scripted: a modal dialog would stop the test.
class ScriptedWindow : public MainWindow {
public:
    void show_warning(const std::string& title, const std::string& text) override {
        warnings.push_back(title + "|" + text);
    }
    // Every yes/no question gets the same answer, set by the test before the click.
    bool ask_yes_no(const std::string&, const std::string&) override { return yes; }
    // The start folder is recorded, and picked_folder, empty unless a test sets it, is returned as
    // the choice.
    std::string choose_folder(const std::string&, const std::string& start_folder) override {
        picker_starts.push_back(start_folder);
        return picked_folder;
    }

    void show_info(const std::string& title, const std::string& text) override { infos.push_back(title + "|" + text); }
    void open_tool_window(MenuCommand command) override { opened.push_back(command); }

    std::vector<std::string> warnings;
    std::vector<std::string> infos;
    std::vector<MenuCommand> opened;
    bool yes = true;
    std::string picked_folder;
    std::vector<std::string> picker_starts;
};

// The real window and app on fake time, timers and tray, in a temporary home folder.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(bool tray_available = false, Tray* real_tray = nullptr)
        : tray(tray_available, real_tray) {}

    void SetUp() override { app = std::make_unique<App>(ports()); }

    virtual AppPorts ports() {
        AppPorts result{clock, loop, window, tray, *login_start, {}, home / ".tamsel_backup_config.json"};
        // Each worker gets the next id, so the first run is 1 and tests can tag fake events with
        // last_run_id. All workers share worker_alive, which the test can set to end or keep a
        // run.
        result.worker_factory = [this](const WorkerRequest&, std::shared_ptr<EventQueue>) {
            return std::make_unique<FakeWorker>(worker_alive, ++last_run_id);
        };
        return result;
    }

    template <class W>
    W* widget(const char* name) {
        // findChild searches all descendants for the object name and returns the first match of
        // type W.
        W* found = window.findChild<W*>(QString::fromUtf8(name));
        if (found == nullptr) ADD_FAILURE() << "no widget named " << name;
        return found;
    }

    // Members are built in declaration order: home exists before home_env reads its path, and HOME
    // is set before the window and app are made.
    TempDir home;
    ScopedEnv home_env{"HOME", home.path().string()};
    FakeClock clock;
    FakeLoop loop;
    SpyTray tray;
    std::unique_ptr<LoginStart> login_start = make_null_login_start();
    std::shared_ptr<bool> worker_alive = std::make_shared<bool>(false);
    std::uint64_t last_run_id = 0;
    ScriptedWindow window;
    // Declared last, so it is destroyed first, before the clock, loop, window and tray that
    // ports() handed it.
    std::unique_ptr<App> app;
};

}  // namespace tamsel::testing
