#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_fakes.h"
#include "tree_fixture.h"

namespace tamsel::testing {

// A temp HOME, a fixed time zone, the fakes, and an App built on demand (its constructor runs
// the first pump pass and the first schedule tick, so tests set the clock and files first).
class AppTest : public ::testing::Test {
protected:
    AppTest() : home_env_(HOME_VARIABLE, home_.path().string()), tz_env_("TZ", SHANGHAI_ZONE) {
        tzset();
        rig_.clock.set(local_time(2026, 12, 14, 9, 0, 30));  // a Monday
    }
    ~AppTest() override { tzset(); }

    App& make_app(std::vector<std::string> args = {}) {
        rig_.args = std::move(args);
        app_ = std::make_unique<App>(rig_.ports());
        return *app_;
    }
    App& app() { return *app_; }

    // Valid folders in the form, so run requests pass validation.
    void fill_valid_paths() {
        make_tree(home_ / "src", {{"a.txt", "a"}});
        app().src_var.set((home_ / "src").string());
        app().dst_var.set((home_ / "dst").string());
    }

    std::string config_text() const { return read_file(rig_.config_path); }

    void pump() { rig_.loop.advance(std::chrono::milliseconds(150)); }

    // The backup-disk line is measured on a thread of its own and handed over by the loop: waits
    // (bounded) for it to show `part`, and returns it.
    std::string disk_line_showing(const std::string& part) {
        for (int i = 0; i < 500 && app().backup_disk_var.get().find(part) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rig_.loop.advance(std::chrono::milliseconds(BACKGROUND_JOB_POLL_MS));
        }
        return app().backup_disk_var.get();
    }

    TempDir home_;
    ScopedEnv home_env_;
    ScopedEnv tz_env_;
    AppRig rig_{home_ / ".tamsel_backup_config.json"};
    std::unique_ptr<App> app_;
};

// An app with a manual run under way on a scripted worker.
class RunningAppTest : public AppTest {
protected:
    void SetUp() override {
        make_app();
        fill_valid_paths();
        app().start_backup_manual();
        ASSERT_EQ(rig_.workers.count(), 1u);
    }
    ScriptedWorker& worker() { return rig_.workers.last(); }
};

}  // namespace tamsel::testing
