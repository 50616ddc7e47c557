/*
 * Checks how the app turns its form fields into run parameters, and how start requests create,
 * label and stop a worker. _collect_config either returns RunParameters with trimmed and padded
 * texts, or throws ValueError carrying the message of the first fault it meets. A manual start
 * checks the fields, saves the settings and only then asks the rig for a worker. RunRequestTest
 * gives each test an app with valid source and backup folders.
 */
#include "app_fixture.h"

#include "common/value_error.h"

namespace tamsel::testing {
namespace {

class RunRequestTest : public AppTest {
protected:
    void SetUp() override {
        make_app();
        fill_valid_paths();
    }
    // Returns the ValueError message from _collect_config, or an empty string when the fields are
    // accepted.
    std::string collect_error() {
        try {
            app()._collect_config();
        } catch (const ValueError& error) {
            return error.what();
        }
        return "";
    }
};

struct CollectCase {
    std::string name;
    std::function<void(App&, const std::filesystem::path&)> edit;
    std::string message;
};

// The checks run in a fixed order: missing folders first, then nesting, then the three time slots
// in slot order whether switched on or not, then the interval, then the delay. Each case pairs two
// faults so that the first one must win.
TEST_F(RunRequestTest, CollectConfigRefusesInItsFixedOrder) {
    const std::vector<CollectCase> cases = {
        {"blank source", [](App& a, auto&) { a.src_var.set("  \t "); }, "请先选择源目录和备份根目录。"},
        {"empty root before nesting",
         [](App& a, auto&) {
             // An empty root together with a bad time still gives the folder message, so the
             // folders are checked before the slots.
             a.dst_var.set("");
             a.time_vars[0].set("25:00");
         },
         "请先选择源目录和备份根目录。"},
        {"root inside source", [](App& a, auto& home) { a.dst_var.set((home / "src" / "bk").string()); },
         "源目录与备份根目录不能互相包含。"},
        {"source inside root", [](App& a, auto& home) { a.dst_var.set(home.string()); },
         "源目录与备份根目录不能互相包含。"},
        {"same folder", [](App& a, auto& home) { a.dst_var.set((home / "src" / ".").string()); },
         "源目录与备份根目录不能互相包含。"},
        {"nesting before time slots",
         [](App& a, auto& home) {
             // The root equals the source and a slot is bad; the nesting message comes first.
             a.dst_var.set((home / "src").string());
             a.time_vars[0].set("25:00");
         },
         "源目录与备份根目录不能互相包含。"},
        {"disabled slot still checked", [](App& a, auto&) { a.time_vars[2].set("25:00"); },
         "时间格式无效：25:00，请使用 HH:MM"},
        {"slot 1 before slot 3",
         [](App& a, auto&) {
             // The slot text is trimmed before it is quoted, so " 7 " is reported as 7.
             a.time_vars[0].set(" 7 ");
             a.time_vars[2].set("25:00");
         },
         "时间格式无效：7，请使用 HH:MM"},
        {"slots before interval",
         [](App& a, auto&) {
             a.time_vars[1].set("x");
             a.interval_var.set("bad");
         },
         "时间格式无效：x，请使用 HH:MM"},
        {"interval off but malformed", [](App& a, auto&) { a.interval_var.set("0:61:00"); },
         "间隔格式无效：0:61:00，请使用 HH:MM:SS"},
        {"interval on and zero",
         [](App& a, auto&) {
             // A zero interval is refused only with the interval switched on; with it off,
             // 00:00:00 is accepted, as the end of the normalising test shows.
             a.enable_interval_var.set(true);
             a.interval_var.set("00:00:00");
         },
         "备份间隔必须大于 00:00:00。"},
        {"interval before delay",
         [](App& a, auto&) {
             // Delay faults use the same wording as interval faults, so only the quoted text shows
             // which field failed.
             a.interval_var.set("x");
             a.delay_var.set("y");
         },
         "间隔格式无效：x，请使用 HH:MM:SS"},
        {"delay off but malformed", [](App& a, auto&) { a.delay_var.set("abc"); },
         "间隔格式无效：abc，请使用 HH:MM:SS"},
    };
    // Each case builds its own rig and app so that one edit cannot carry into the next case. The
    // settings path exists only to build the rig.
    for (const auto& c : cases) {
        AppRig rig(home_ / "unused.json");
        App fresh(rig.ports());
        make_tree(home_ / "src", {{"a.txt", "a"}});
        fresh.src_var.set((home_ / "src").string());
        fresh.dst_var.set((home_ / "dst").string());
        c.edit(fresh, home_.path());
        try {
            fresh._collect_config();
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ValueError& error) {
            EXPECT_EQ(error.what(), c.message) << c.name;
        }
    }
}

TEST_F(RunRequestTest, CollectConfigNormalisesAndAcceptsWhatIsOptional) {
    app().src_var.set("  " + app().src_var.get() + " ");
    // "7:5" comes back as "07:05". Each daily_times entry pairs the slot's switch with its padded
    // text.
    app().time_vars[0].set("7:5");
    app().time_enable_vars[1].set(true);
    app().interval_var.set("");  // off and empty: counts as 00:30:00
    // "1:2:3" comes back as "01:02:03"; the padding is also applied to the delay field.
    app().delay_var.set("1:2:3");
    app().check_interval_var.set("nonsense");  // not part of a run's parameters
    const RunParameters params = app()._collect_config();
    EXPECT_EQ(params.src, (home_ / "src").string());
    EXPECT_EQ(params.compare_mode, "mtime");
    EXPECT_EQ(params.mode, "mirror");
    EXPECT_EQ(params.daily_times[0], (std::pair<bool, std::string>{false, "07:05"}));
    EXPECT_EQ(params.daily_times[1], (std::pair<bool, std::string>{true, "00:00"}));
    EXPECT_EQ(params.interval, "00:30:00");
    EXPECT_EQ(params.delay, "01:02:03");

    app().interval_var.set("00:00:00");
    EXPECT_EQ(app()._collect_config().interval, "00:00:00");
}

// A refused manual start warns once and changes nothing: no worker, no settings file, no rewritten
// fields, and the idle status and skip reason stay as they were.
TEST_F(RunRequestTest, ManualRequestWithBadFieldsShowsOneWarningAndChangesNothing) {
    app().src_var.set("");
    app().interval_var.set("1:2:3");
    app().start_backup_manual();
    ASSERT_EQ(rig_.shell.warnings.size(), 1u);
    EXPECT_EQ(rig_.shell.warnings[0], (std::pair<std::string, std::string>{"提示", "请先选择源目录和备份根目录。"}));
    EXPECT_EQ(rig_.workers.count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(rig_.config_path));
    EXPECT_EQ(app().interval_var.get(), "1:2:3");
    EXPECT_EQ(app().status_var.get(), "待机中");
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
}

// A visible manual run has no log file. The compare text "hash" becomes ChangeTest::Hash, and the
// field shows the padded interval that was also written to the settings file.
TEST_F(RunRequestTest, ManualRunSavesThenStartsAVisibleRun) {
    app().interval_var.set(" 1:2:3 ");
    app().compare_mode_var.set("hash");
    app().start_backup_manual();
    ASSERT_EQ(rig_.workers.count(), 1u);
    const WorkerRequest& request = rig_.workers.last().request;
    EXPECT_EQ(request.src, (home_ / "src").string());
    EXPECT_EQ(request.options.compare_text, "hash");
    EXPECT_EQ(request.options.change_test, ChangeTest::Hash);
    EXPECT_FALSE(request.log_file.has_value());
    EXPECT_TRUE(rig_.workers.last().started);
    EXPECT_EQ(app().interval_var.get(), "01:02:03");
    EXPECT_NE(config_text().find("\"interval_text\": \"01:02:03\""), std::string::npos);
}

// A start resets the progress to 0, clears an old skip reason, and swaps the buttons.
TEST_F(RunRequestTest, RunningStateTexts) {
    app().last_skip_reason_var.set("旧原因");
    app().progress_var.set(70);
    app().start_backup_manual();
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    EXPECT_EQ(app().current_step_var.get(), "正在准备任务");
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    EXPECT_EQ(app().progress_var.get(), 0);
    EXPECT_FALSE(app().start_enabled.get());
    EXPECT_TRUE(app().stop_enabled.get());
}

// The plan switch is read when the end is handled, not when the run started. The 150 ms advance
// lets the loop pump the end.
TEST_F(RunRequestTest, IdleTextsFollowThePlanSwitchAtTheEnd) {
    app().start_backup_manual();
    app().enable_sched_var.set(true);
    rig_.workers.last().finish(true);
    rig_.loop.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(app().status_var.get(), "待机中（等待下一次自动执行）");
    EXPECT_EQ(app().current_step_var.get(), "暂无任务，正在后台监控计划");
    EXPECT_EQ(app().plan_summary_var.get(), "未设置任何计划项");
}

// A second request while a worker lives only records a skip reason; the status and buttons keep
// describing the first run.
TEST_F(RunRequestTest, OneWorkerAtATime) {
    app().start_backup_manual();
    app().last_result_var.set("x");
    app().start_backup_manual();
    EXPECT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().last_skip_reason_var.get(), "当前已有任务在执行，本次触发已跳过");
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    EXPECT_FALSE(app().start_enabled.get());
}

// Stop only asks the worker to stop. The status stays on running until the worker's end is
// handled, and an end with no end line falls back to the unfinished text.
TEST_F(RunRequestTest, StopAsksTheWorkerAndWaitsForItsEnd) {
    app().stop_backup();  // nothing to stop: nothing happens
    EXPECT_EQ(app().status_var.get(), "待机中");
    app().start_backup_manual();
    app().stop_backup();
    EXPECT_TRUE(rig_.workers.last().stop_requested);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    rig_.workers.last().finish(false);
    rig_.loop.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(app().status_var.get(), "待机中");
    EXPECT_EQ(app().last_result_var.get(), "任务未完成，请查看日志");
}

TEST(TriggerSourceText, KnownKeysAndOthers) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"manual", "手动"},   {"daily_time", "固定时刻"}, {"interval", "固定间隔"},       {"schedule", "自动计划"},
        {"tray_now", "托盘立即执行"}, {"autostart", "开机自启"}, {"some_key", "some_key"},
    };
    // Known trigger keys map to fixed texts; any other key is returned unchanged.
    for (const auto& [key, text] : cases) EXPECT_EQ(App::_trigger_source_text(key), text);
}

// A scheduled request at 23:59:50 on 2026-03-07 names its log file after that day,
// run_20260307.log under the root's logs folder.
TEST_F(RunRequestTest, SilentRunsLogToTheFileOfTheRequestDay) {
    rig_.clock.set(local_time(2026, 3, 7, 23, 59, 50));
    app().start_backup_scheduled("tray_now");
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(rig_.workers.last().request.log_file, (home_ / "dst" / "logs" / "run_20260307.log").string());
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：托盘立即执行）");
}

TEST_F(RunRequestTest, UnknownSourceIsShownAsItIs) {
    // The last argument is the trigger key; "mystery" has no fixed text, so it is shown as it is.
    app()._start_worker(app().src_var.get(), app().dst_var.get(), "mtime", "mirror", false, "mystery");
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：mystery）");
}

}  // namespace
}  // namespace tamsel::testing
