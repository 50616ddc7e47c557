/*
 * Tests runs started by triggers through start_backup_scheduled, with the start delay switched on.
 * Depending on its source and the delay, a trigger either starts a worker at once or arms a
 * pending start that holds the source and a timer id. While a start waits, other triggers are
 * skipped, a manual start or the stop control cancels it, and when it fires it validates the form
 * again and reads it as it is at that moment. Results are read from status fields, skip reasons
 * and the fake workers.
 */
#include "app_fixture.h"

#include <algorithm>

namespace tamsel::testing {
namespace {

using std::chrono::milliseconds;

// Idle status while the plan is on; with the plan off the idle status is plain "待机中".
constexpr const char* IDLE_PLAN_ON = "待机中（等待下一次自动执行）";
// The validation message for empty folders, the same one the start button shows as a warning.
constexpr const char* EMPTY_PATHS = "请先选择源目录和备份根目录。";

// An app with valid folders and the start delay switched on at its default 00:00:10.
class TriggeredRunTest : public AppTest {
protected:
    // The form is left valid with the delay on, so every test starts from a trigger that would
    // wait.
    void SetUp() override {
        make_app();
        fill_valid_paths();
        app().enable_delay_var.set(true);
    }
    void advance(int ms) { rig_.loop.advance(milliseconds(ms)); }
    // A pending start exists exactly while its timer id is held.
    bool pending() { return app()._pending_trigger_after_id.has_value(); }
    bool armed(int ms) {
        const auto delays = rig_.loop.armed_delays();
        return std::find(delays.begin(), delays.end(), ms) != delays.end();
    }
};

// One delay rule case: trigger source, delay switch and text, expected wait, the step text shown
// while waiting, and the source's name in the running status.
struct DelayCase {
    std::string source;
    bool delay_enabled;
    std::string delay_text;
    int waits_ms;  // 0: starts at once
    std::string waiting_step;
    std::string source_text;
};

class DelayRuleTest : public TriggeredRunTest, public ::testing::WithParamInterface<DelayCase> {};

// The rows show a zero delay, the autostart source and a switched-off delay all starting at once.
// Every other case waits for the parsed delay: " 0:0:5 " is 5000 ms and "01:00:00" is 3,600,000
// ms. While waiting, both start and stop are enabled.
TEST_P(DelayRuleTest, WaitsOnlyWhenTheSourceAndTheDelayAskForIt) {
    const DelayCase& c = GetParam();
    app().enable_delay_var.set(c.delay_enabled);
    app().delay_var.set(c.delay_text);
    app().start_backup_scheduled(c.source);
    if (c.waits_ms == 0) {
        ASSERT_EQ(rig_.workers.count(), 1u);
        EXPECT_FALSE(pending());
        EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：" + c.source_text + "）");
        return;
    }
    EXPECT_EQ(rig_.workers.count(), 0u);
    EXPECT_TRUE(armed(c.waits_ms));
    EXPECT_EQ(app()._pending_trigger_source, c.source);
    EXPECT_EQ(app().status_var.get(), "等待延迟执行");
    EXPECT_EQ(app().current_step_var.get(), c.waiting_step);
    EXPECT_TRUE(app().start_enabled.get());
    EXPECT_TRUE(app().stop_enabled.get());
    // One millisecond short of the delay, then the last one, pins the start to the exact moment.
    advance(c.waits_ms - 1);
    EXPECT_EQ(rig_.workers.count(), 0u);
    advance(1);
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：" + c.source_text + "）");
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DelayRuleTest,
    ::testing::Values(DelayCase{"daily_time", true, "00:00:00", 0, "", "固定时刻"},
                      DelayCase{"autostart", true, "00:00:10", 0, "", "开机自启"},
                      DelayCase{"interval", false, "00:00:10", 0, "", "固定间隔"},
                      DelayCase{"tray_now", true, "00:00:10", 10000, "已触发，等待 00:00:10 后开始", "托盘立即执行"},
                      DelayCase{"daily_time", true, " 0:0:5 ", 5000, "已触发，等待 00:00:05 后开始", "固定时刻"},
                      DelayCase{"interval", true, "01:00:00", 3600000, "已触发，等待 01:00:00 后开始", "固定间隔"},
                      DelayCase{"schedule", true, "00:00:10", 10000, "已触发，等待 00:00:10 后开始", "自动计划"}),
    [](const auto& info) {
        const DelayCase& c = info.param;
        // Names such as tray_now_waits_10000ms or interval_delay_off; the wait keeps the two
        // daily_time rows apart.
        return c.source + (c.delay_enabled ? "_waits_" + std::to_string(c.waits_ms) + "ms" : "_delay_off");
    });

// The second trigger at 4000 ms does not restart the wait, so the start fires at 4000 + 6000 =
// 10000 ms under the first source. The skip reason is cleared once the run starts.
TEST_F(TriggeredRunTest, SecondTriggerWhileOneWaitsIsSkippedAndTheFirstKeepsItsTime) {
    app().start_backup_scheduled("tray_now");
    advance(4000);
    app().start_backup_scheduled("interval");
    EXPECT_EQ(app().last_skip_reason_var.get(), "已有一个待执行的延迟任务，新的触发已跳过");
    EXPECT_EQ(app()._pending_trigger_source, "tray_now");
    advance(5999);
    EXPECT_EQ(rig_.workers.count(), 0u);
    advance(1);
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：托盘立即执行）");
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
}

// A manual start disarms the 10 s timer and runs at once without a log file; 20 s later no second
// worker has appeared.
TEST_F(TriggeredRunTest, ManualStartCancelsThePendingStartAndRunsAtOnce) {
    app().start_backup_scheduled("tray_now");
    app().start_backup_manual();
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_FALSE(pending());
    EXPECT_FALSE(armed(10000));
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    EXPECT_FALSE(rig_.workers.last().request.log_file.has_value());
    rig_.workers.last().finish(true);
    advance(20000);
    EXPECT_EQ(rig_.workers.count(), 1u);
}

struct EditWhileWaiting {
    std::string name;
    std::function<void(App&)> edit;
};

// Each edit is made while the start waits. Even with the plan or the delay switched off, it still
// fires, and the backup root and compare mode go into the request as they are at firing time.
TEST_F(TriggeredRunTest, PendingStartRunsWithTheFormAsItIsWhenItFires) {
    const auto other_root = (home_ / "other").string();
    const std::vector<EditWhileWaiting> edits = {
        {"plan switched off", [](App& a) { a.enable_sched_var.set(false); }},
        {"delay switched off", [](App& a) { a.enable_delay_var.set(false); }},
        {"backup root changed", [&](App& a) { a.dst_var.set(other_root); }},
        {"compare mode changed", [](App& a) { a.compare_mode_var.set("hash"); }},
    };
    app().enable_sched_var.set(true);
    for (const auto& e : edits) {
        const std::size_t before = rig_.workers.count();
        app().start_backup_scheduled("daily_time");
        e.edit(app());
        advance(10000);
        ASSERT_EQ(rig_.workers.count(), before + 1) << e.name;
        const WorkerRequest& request = rig_.workers.last().request;
        EXPECT_EQ(request.dst, app().dst_var.get()) << e.name;
        EXPECT_EQ(request.options.compare_text, app().compare_mode_var.get()) << e.name;
        EXPECT_TRUE(request.log_file.has_value()) << e.name;
        EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：固定时刻）") << e.name;
        rig_.workers.last().finish(true);
        // 150 ms after a finish is the wait after which the stop control test sees the run as
        // over, so the next trigger does not meet a live worker.
        advance(150);
        // Switches changed by the edit are turned back on for the next case.
        app().enable_sched_var.set(true);
        app().enable_delay_var.set(true);
    }
}

// hidden_run is read when the start fires: switched off meanwhile, the run gets no log file.
TEST_F(TriggeredRunTest, HiddenRunsSwitchedOffWhileWaitingGiveAVisibleRun) {
    app().start_backup_scheduled("tray_now");
    app().hidden_run_var.set(false);
    advance(10000);
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_FALSE(rig_.workers.last().request.log_file.has_value());
}

// The form is checked again when the start fires. On failure the status falls back to plain idle
// even with the plan on, and the reason carries the validation message. The step text keeps the
// waiting message.
TEST_F(TriggeredRunTest, PendingStartRevalidatesAndFallsBackToIdleWhenTheFormFails) {
    app().enable_sched_var.set(true);
    app().start_backup_scheduled("daily_time");
    app().src_var.set("  ");
    advance(10000);
    EXPECT_EQ(rig_.workers.count(), 0u);
    EXPECT_FALSE(pending());
    EXPECT_EQ(app().status_var.get(), "待机中");  // also with the plan on
    EXPECT_EQ(app().last_skip_reason_var.get(), std::string("延迟任务执行前校验失败：") + EMPTY_PATHS);
    EXPECT_EQ(app().current_step_var.get(), "已触发，等待 00:00:10 后开始");
    EXPECT_FALSE(app().stop_enabled.get());
    EXPECT_TRUE(app().start_enabled.get());
}

// An unreadable form at trigger time sets its own reason and arms nothing. With a start already
// pending, a failing second trigger reports that failure rather than the pending start, and the
// first start still fires later.
TEST_F(TriggeredRunTest, FailedCollectSetsItsReasonAndLeavesAPendingStartPending) {
    app().src_var.set("");
    app().start_backup_scheduled("tray_now");
    EXPECT_EQ(app().last_skip_reason_var.get(), std::string("自动备份读取配置失败：") + EMPTY_PATHS);
    EXPECT_FALSE(pending());
    EXPECT_EQ(app().status_var.get(), "待机中");

    fill_valid_paths();
    app().start_backup_scheduled("tray_now");
    app().src_var.set("");
    app().start_backup_scheduled("interval");
    EXPECT_EQ(app().last_skip_reason_var.get(), std::string("自动备份读取配置失败：") + EMPTY_PATHS);
    EXPECT_TRUE(pending());
    EXPECT_EQ(app().status_var.get(), "等待延迟执行");
    fill_valid_paths();
    advance(10000);
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：托盘立即执行）");
}

// A trigger that would wait is skipped while a worker runs, and the running worker and its stop
// control are left as they were.
TEST_F(TriggeredRunTest, TriggerThatWouldWaitWhileAWorkerRunsIsSkipped) {
    app().start_backup_manual();
    app().start_backup_scheduled("daily_time");
    EXPECT_EQ(app().last_skip_reason_var.get(), "当前已有任务在执行，新的定时触发已跳过");
    EXPECT_FALSE(pending());
    EXPECT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    EXPECT_TRUE(app().stop_enabled.get());
}

// One cancel case: plan switch, the idle status expected after cancelling, and the next-run text
// expected after the refresh.
struct CancelCase {
    bool plan_on;
    std::string idle_status;
    std::string next_run_after;
};

class CancelTest : public TriggeredRunTest, public ::testing::WithParamInterface<CancelCase> {};

// Cancelling disarms the timer, restores the idle status for the plan setting, refreshes the
// next-run text and disables stop. A second cancel with nothing pending still resets the status.
TEST_P(CancelTest, CancelRestoresTheIdleStatusAndRefreshesTheNextRunText) {
    app().enable_sched_var.set(GetParam().plan_on);
    app().start_backup_scheduled("daily_time");
    advance(3000);  // a tick shows the pending start in the next-run text
    if (GetParam().plan_on) {
        EXPECT_EQ(app().next_run_var.get(), "已触发，等待延迟执行（来源：固定时刻）");
    }
    app()._cancel_pending_trigger();
    EXPECT_FALSE(pending());
    EXPECT_FALSE(armed(10000));
    EXPECT_EQ(app().status_var.get(), GetParam().idle_status);
    EXPECT_EQ(app().next_run_var.get(), GetParam().next_run_after);
    EXPECT_FALSE(app().stop_enabled.get());
    advance(10000);
    EXPECT_EQ(rig_.workers.count(), 0u);

    app().status_var.set("旧状态");  // nothing pending: the idle status comes back all the same
    app()._cancel_pending_trigger();
    EXPECT_EQ(app().status_var.get(), GetParam().idle_status);
}

INSTANTIATE_TEST_SUITE_P(PlanSwitch, CancelTest,
                         ::testing::Values(CancelCase{true, IDLE_PLAN_ON, "暂无可执行时间，请检查日期/时刻/间隔设置"},
                                           CancelCase{false, "待机中", "未启用自动计划"}),
                         [](const auto& info) { return info.param.plan_on ? "PlanOn" : "PlanOff"; });

// Stop is enabled only while the start waits; pressing it cancels the start, and no worker appears
// after 20 s.
TEST_F(TriggeredRunTest, StopControlCancelsAWaitingStart) {
    EXPECT_FALSE(app().stop_enabled.get());
    app().start_backup_scheduled("tray_now");
    EXPECT_TRUE(app().stop_enabled.get());
    app().stop_backup();
    EXPECT_FALSE(pending());
    EXPECT_FALSE(app().stop_enabled.get());
    EXPECT_EQ(app().status_var.get(), "待机中");
    advance(20000);
    EXPECT_EQ(rig_.workers.count(), 0u);
}

// Once the wait ends, stop belongs to the run: it asks the worker to stop and is disabled 150 ms
// after the worker finishes.
TEST_F(TriggeredRunTest, StopControlFollowsTheRunOnceTheWaitEnds) {
    app().start_backup_scheduled("tray_now");
    advance(10000);
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_TRUE(app().stop_enabled.get());  // now for the run itself
    app().stop_backup();
    EXPECT_TRUE(rig_.workers.last().stop_requested);
    rig_.workers.last().finish(false);
    advance(150);
    EXPECT_FALSE(app().stop_enabled.get());
}

}  // namespace
}  // namespace tamsel::testing
