/*
 * Checks the event pump and the result texts using scripted workers: the defaults of a fresh
 * window, the order of construction, progress and phase display, the result line for each way a
 * run ends, the result balloons, and the guard against a finished run's late events. worker()
 * sends events into the app's queue, and each pump() runs one pass that applies them in order. A
 * run counts as over only when the pump has handled its "finished", and start_enabled and
 * stop_enabled follow that.
 */
#include "app_fixture.h"

namespace tamsel::testing {
namespace {

class PumpTest : public RunningAppTest {
protected:
    void show_tray_icon() {
        // Hiding creates the icon and its first-hide balloon, which is cleared so that the tests
        // see only result balloons.
        app().hide_to_tray();
        rig_.tray.balloons.clear();
    }
};

TEST_F(AppTest, FreshStartShowsEveryDefault) {
    App& a = make_app();
    EXPECT_EQ(a.status_var.get(), "待机中");
    EXPECT_EQ(a.current_step_var.get(), "暂无任务");
    EXPECT_EQ(a.next_run_var.get(), "未启用自动计划");
    EXPECT_EQ(a.plan_summary_var.get(), "未启用自动计划");
    EXPECT_EQ(a.last_result_var.get(), "暂无");
    EXPECT_EQ(a.last_skip_reason_var.get(), "无");
    EXPECT_EQ(a.progress_var.get(), 0);
    EXPECT_EQ(a.progress_detail_var.get(), "已处理 0 / 0");
    for (const auto& day : a.day_vars) EXPECT_FALSE(day.get());
    EXPECT_EQ(a.time_vars[0].get(), "23:00");
    EXPECT_EQ(a.time_vars[1].get(), "00:00");
    EXPECT_EQ(a.time_vars[2].get(), "00:00");
    for (const auto& slot : a.time_enable_vars) EXPECT_FALSE(slot.get());
    EXPECT_EQ(a.interval_var.get(), "00:30:00");
    EXPECT_FALSE(a.enable_interval_var.get());
    EXPECT_EQ(a.delay_var.get(), "00:00:10");
    EXPECT_FALSE(a.enable_delay_var.get());
    EXPECT_EQ(a.check_interval_var.get(), "3");
    EXPECT_TRUE(a.hidden_run_var.get());
    EXPECT_TRUE(a.tray_notify_var.get());
    EXPECT_FALSE(a.enable_sched_var.get());
    EXPECT_FALSE(a.autostart_var.get());
    EXPECT_TRUE(a.start_enabled.get());
    EXPECT_FALSE(a.stop_enabled.get());
}

TEST_F(AppTest, ConstructorConfiguresTheWindowThenStylesThenWidgets) {
    make_app();
    ASSERT_GE(rig_.shell.calls.size(), 3u);
    // The window is configured first, then the styles, then the widgets.
    EXPECT_EQ(rig_.shell.calls[0], "configure_window " + APP_TITLE + " 980x880 min 840x620");
    EXPECT_EQ(rig_.shell.calls[1], "init_style");
    EXPECT_EQ(rig_.shell.calls[2], "build_ui");
    EXPECT_EQ(APP_TITLE.rfind("Quorrin增量文件自动备份工具  ", 0), 0u);
}

TEST_F(AppTest, PumpRearmsItselfEvery150Ms) {
    make_app();
    // The first pass and the first tick ran in the constructor; each armed its next run.
    const auto delays = rig_.loop.armed_delays();
    // Any armed delay of 150 ms is enough, since the first tick arms its own delay too.
    EXPECT_NE(std::find(delays.begin(), delays.end(), 150), delays.end());
}

struct ProgressCase {
    std::int64_t current, total;
    std::string rel;
    int percent;
    std::string detail;
};

TEST_F(PumpTest, ProgressSetsBarAndDetail) {
    // The percent is current×100/total truncated, so 1/3 gives 33 and 2/3 gives 66. A total of 0
    // gives 0 even with 7 done. An empty file name drops the current-file part.
    const std::vector<ProgressCase> cases = {
        {1, 3, "a/b.txt", 33, "已处理 1 / 3｜当前文件：a/b.txt"},
        {2, 3, "", 66, "已处理 2 / 3"},
        {3, 3, "x", 100, "已处理 3 / 3｜当前文件：x"},
        {0, 0, "", 0, "已处理 0 / 0"},
        {7, 0, "y", 0, "已处理 7 / 0｜当前文件：y"},
    };
    for (const auto& c : cases) {
        worker().send(event::Progress{c.current, c.total, c.rel});
        pump();
        EXPECT_EQ(app().progress_var.get(), c.percent) << c.detail;
        EXPECT_EQ(app().progress_detail_var.get(), c.detail);
    }
}

TEST_F(PumpTest, SeveralEventsApplyInOnePassInOrder) {
    worker().send(event::Phase{"正在扫描源目录"});
    worker().send(event::Log{"开始备份"});
    worker().send(event::Progress{1, 2, "a"});
    worker().send(event::Phase{"正在检查并复制文件"});
    worker().send(event::Progress{2, 2, "b"});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在检查并复制文件");
    EXPECT_EQ(app().progress_var.get(), 100);
    EXPECT_EQ(app().progress_detail_var.get(), "已处理 2 / 2｜当前文件：b");
    // A single pass drains the whole queue.
    EXPECT_FALSE(app().event_queue->try_pop().has_value());
}

TEST_F(PumpTest, EmptyPhaseShowsNoTask) {
    worker().send(event::Phase{""});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "暂无任务");
}

TEST_F(PumpTest, StatsThenFinishedShowResultAndReturnToIdle) {
    // By the expected result line, this is 8 in total, 2 new, 1 updated, 5 skipped, with no
    // deletions or errors.
    BackupStats stats{8, 2, 1, 5, 0, 0, "s", "e", "mirror", "mtime"};
    worker().send(event::Stats{stats});
    worker().finish(true);
    pump();
    EXPECT_EQ(app().last_result_var.get(), "备份完成｜新建 2｜更新 1｜删除 0｜跳过 5");
    EXPECT_EQ(app().status_var.get(), "待机中");
    EXPECT_EQ(app().current_step_var.get(), "暂无任务");
    EXPECT_TRUE(app().start_enabled.get());
    EXPECT_FALSE(app().stop_enabled.get());
}

TEST_F(PumpTest, ErrorsChangeTheHeadAndTotalIsNotShown) {
    worker().send(stats_event(99, 1, 0, 0, 4, 3));
    pump();
    // A nonzero error count changes the head, and the total of 99 is never shown.
    EXPECT_EQ(app().last_result_var.get(), "备份完成，但有 3 个错误｜新建 1｜更新 0｜删除 4｜跳过 0");
}

TEST_F(PumpTest, FallbackResultOnlyReplacesTheInitialText) {
    worker().finish(false);
    pump();
    EXPECT_EQ(app().last_result_var.get(), "任务未完成，请查看日志");
    app().start_backup_manual();
    rig_.workers.last().finish(true);
    pump();
    // The failure text replaced the initial text. A later success without stats leaves it in
    // place.
    EXPECT_EQ(app().last_result_var.get(), "任务未完成，请查看日志");
}

TEST_F(PumpTest, SuccessWithoutStatsOnFirstRun) {
    worker().finish(true);
    pump();
    EXPECT_EQ(app().last_result_var.get(), "任务结束，但本次没有可汇总结果");
}

TEST_F(PumpTest, StoppedRunLeavesThePreviousResult) {
    worker().send(stats_event(1, 1));
    worker().finish(true);
    pump();
    app().start_backup_manual();
    rig_.workers.last().finish(false);
    pump();
    // A failed run with no stats keeps the previous run's result.
    EXPECT_EQ(app().last_result_var.get(), "备份完成｜新建 1｜更新 0｜删除 0｜跳过 0");
}

TEST_F(PumpTest, NoResultBalloonsBeforeTheIconExists) {
    worker().send(stats_event(1, 1));
    worker().finish(true);
    pump();
    // Result balloons need the tray icon, which exists only after a hide.
    EXPECT_TRUE(rig_.tray.balloons.empty());
}

TEST_F(PumpTest, ResultBalloonsStatsFirstThenEnd) {
    show_tray_icon();
    worker().send(stats_event(9, 2, 1, 0, 3, 4));
    worker().finish(false);
    pump();
    // The counts balloon comes first and the end balloon second.
    EXPECT_EQ(rig_.tray.balloons,
              (std::vector<std::string>{"自动备份完成：新2 更1 删3 错4", "自动备份已完成⚠️"}));
}

TEST_F(PumpTest, AHeldArchiveCleanupIsToldInABalloonOtherLogLinesAreNot) {
    show_tray_icon();
    worker().send(event::Log{"➕ 新建：a.txt"});
    worker().send(event::Log{"归档清理已暂停：上次运行替换或删除了 45% 的文件"});
    pump();
    // Only the held-cleanup log line becomes a balloon.
    EXPECT_EQ(rig_.tray.balloons, std::vector<std::string>{"归档清理已暂停：上次运行替换或删除了 45% 的文件"});
}

TEST_F(PumpTest, BalloonsFollowTheSwitchAndIgnoreFailures) {
    show_tray_icon();
    app().tray_notify_var.set(false);
    worker().finish(true);
    pump();
    EXPECT_TRUE(rig_.tray.balloons.empty());

    app().tray_notify_var.set(true);
    rig_.tray.balloon_fails = true;
    app().start_backup_manual();
    rig_.workers.last().finish(true);
    pump();
    EXPECT_EQ(rig_.tray.balloons, std::vector<std::string>{"自动备份已完成✅"});
    // A balloon that fails does not stop the window from returning to idle.
    EXPECT_EQ(app().status_var.get(), "待机中");
}

// A previous run's events must not touch the run that follows it.
TEST_F(PumpTest, LateEventsOfAnEarlierRunAreIgnored) {
    ScriptedWorker& first = worker();
    first.finish(true);
    pump();
    app().start_backup_manual();
    ASSERT_EQ(rig_.workers.count(), 2u);
    // These events come from the first worker after the second run has started.
    first.send(event::Progress{5, 5, "late"});
    first.send(event::Finished{false, "⛔ 用户中断。"});
    pump();
    EXPECT_EQ(app().progress_detail_var.get(), "已处理 0 / 0");
    EXPECT_FALSE(app().start_enabled.get());
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
}

// Until the window has handled a run's "finished", a new run does not start.
TEST_F(PumpTest, NoNewRunBeforeFinishedIsHandled) {
    // The event is still queued, so the scheduled start below is refused with a skip reason.
    worker().finish(true);  // the thread has ended, the event still waits in the queue
    app().start_backup_scheduled("tray_now");
    EXPECT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().last_skip_reason_var.get(), "当前已有任务在执行，本次触发已跳过");
    pump();
    app().start_backup_scheduled("tray_now");
    EXPECT_EQ(rig_.workers.count(), 2u);
}

}  // namespace
}  // namespace tamsel::testing
