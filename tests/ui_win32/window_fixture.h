#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/menu_model.h"
#include "app_fakes.h"
#include "settings/login_start.h"
#include "tree_fixture.h"
#include "ui_win32/main_window.h"
#include "win32_probe.h"

namespace tamsel::testing {

// The real window with its modal dialogs scripted: one would stop the test.
class ScriptedWindow : public win32::MainWindow {
public:
    void show_warning(const std::string& title, const std::string& text) override {
        warnings.push_back(title + "|" + text);
    }
    bool ask_yes_no(const std::string&, const std::string&) override { return yes; }
    void show_info(const std::string& title, const std::string& text) override { infos.push_back(title + "|" + text); }
    std::string choose_folder(const std::string& title, const std::string& start_folder) override {
        folder_titles.push_back(title);
        folder_starts.push_back(start_folder);
        return picked_folder;
    }

    std::vector<std::string> warnings;
    std::vector<std::string> infos;
    std::vector<std::string> folder_titles;
    std::vector<std::string> folder_starts;
    bool yes = true;
    std::string picked_folder;
};

// The real window and app, shown on the screen, in a temporary home folder; the ports a
// test does not look at are fakes.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<App>(ports());
        window.show_at_start();
        pump_messages();
    }

    // The app goes first: ports a derived fixture owns (a real loop) are gone before this
    // class's members are.
    void TearDown() override { app.reset(); }

    virtual AppPorts ports() {
        AppPorts result{clock, loop, window, tray(), login_start(), {}, home / ".tamsel_backup_config.json"};
        result.worker_factory = workers.factory();
        return result;
    }
    virtual Tray& tray() { return fake_tray; }
    virtual LoginStart& login_start() { return *null_login_start; }

    HWND control(const char* name) {
        const HWND found = window.control(name);
        if (found == nullptr) ADD_FAILURE() << "no control named " << name;
        return found;
    }

    TempDir home;
    ScopedEnv home_env{HOME_VARIABLE, home.path().string()};
    FakeClock clock;
    FakeLoop loop{clock};
    FakeTray fake_tray;
    std::unique_ptr<LoginStart> null_login_start = make_null_login_start();
    ScriptedWorkers workers;
    ScriptedWindow window;
    std::unique_ptr<App> app;
};

// The same with the windows of the 工具 menu, opened as a click on the menu would.
class ToolWindowTest : public WindowTest {
protected:
    void choose_tool(MenuCommand command) {
        const HMENU tools = GetSubMenu(GetMenu(window.handle()), 0);
        const std::vector<MenuItemModel>& items = menu_bar_model().front().items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].command != command) continue;
            const UINT id = GetMenuItemID(tools, static_cast<int>(i));
            SendMessageW(window.handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        }
    }

    // Runs the message loop until the window's background job is over; a generous limit keeps
    // a job that never ends from hanging the run.
    static void wait_until_idle(const win32::ToolWindow& tool) {
        EXPECT_TRUE(pump_until([&] { return !tool.busy(); }, std::chrono::seconds(20)))
            << "the background job did not end";
    }

    static HWND part(const win32::ToolWindow& tool, const char* name) {
        const HWND found = tool.control(name);
        if (found == nullptr) ADD_FAILURE() << "no control named " << name;
        return found;
    }
};

}  // namespace tamsel::testing
