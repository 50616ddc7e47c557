/*
 * Tests hiding to the tray and closing the window, with the tray loadable or not, with icon
 * creation or balloons failing, and with a run or a delayed start alive. The fake tray's actions
 * post their work to the loop, so tests call run_due before checking results. The called helper
 * searches the recorded shell calls.
 */
#include "app_fixture.h"

namespace tamsel::testing {
namespace {

// The balloon text shown on the first hide to the tray.
const std::string FIRST_HIDE =
    "已最小化到系统托盘（通常在右下角时钟附近）。可在托盘图标上右键点“显示窗口”恢复；部分环境也支持双击恢复。";

// True if the shell recorded this call at any point, in any position.
bool called(const RecordingShell& shell, const std::string& what) {
    return std::find(shell.calls.begin(), shell.calls.end(), what) != shell.calls.end();
}

// Without a tray, hiding only minimises, and closing with nothing running exits without a
// question.
TEST_F(AppTest, WithoutTrayHidingMinimisesAndCloseExits) {
    rig_.tray.loadable = false;
    make_app();
    app().hide_to_tray();
    EXPECT_TRUE(called(rig_.shell, "minimise"));
    EXPECT_FALSE(called(rig_.shell, "withdraw"));
    app().on_close();
    EXPECT_TRUE(rig_.shell.questions.empty());
    EXPECT_TRUE(called(rig_.shell, "destroy"));
}

// The icon is created lazily on the first hide and reused after that; the balloon appears only
// once, while every hide withdraws the window.
TEST_F(AppTest, FirstHideCreatesTheIconOnceAndBalloonsOnce) {
    make_app();
    EXPECT_EQ(rig_.tray.icons_created, 0);  // no icon until the first hide
    app().hide_to_tray();
    app().show_normal();
    app().hide_to_tray();
    EXPECT_EQ(rig_.tray.icons_created, 1);
    EXPECT_EQ(rig_.tray.icon_title, "上次成功备份：从未｜下次：未启用自动计划");  // the health tooltip, not the title
    EXPECT_EQ(rig_.tray.balloons, std::vector<std::string>{FIRST_HIDE});
    EXPECT_EQ(std::count(rig_.shell.calls.begin(), rig_.shell.calls.end(), "withdraw"), 2);
}

// A failed balloon still counts as the one shown, so the second hide does not try again.
TEST_F(AppTest, FailedFirstBalloonIsNotTriedAgain) {
    rig_.tray.balloon_fails = true;
    make_app();
    app().hide_to_tray();
    app().hide_to_tray();
    EXPECT_EQ(rig_.tray.balloons.size(), 1u);
}

// Icon creation failure switches tray_available off, and from then on the app behaves like the
// no-tray case: hiding minimises and closing exits.
TEST_F(AppTest, IconThatCannotBeCreatedFallsBackToNoTray) {
    rig_.tray.icon_fails = true;
    make_app();
    app().hide_to_tray();
    EXPECT_TRUE(called(rig_.shell, "minimise"));
    EXPECT_FALSE(app().tray_available);
    app().on_close();
    EXPECT_TRUE(called(rig_.shell, "destroy"));
}

// With a tray, close only hides, even during a run, and asks nothing.
TEST_F(AppTest, CloseWithTrayHidesEvenDuringARun) {
    make_app();
    fill_valid_paths();
    app().start_backup_manual();
    app().on_close();
    EXPECT_TRUE(called(rig_.shell, "withdraw"));
    EXPECT_TRUE(rig_.shell.questions.empty());
    EXPECT_FALSE(called(rig_.shell, "destroy"));
}

// Without a tray, closing during a run asks for confirmation. The worker is left alone on either
// answer.
TEST_F(AppTest, ExitDuringARunAsksAndNoKeepsEverything) {
    rig_.tray.loadable = false;
    make_app();
    fill_valid_paths();
    app().start_backup_manual();
    rig_.shell.next_answer = false;
    app().on_close();
    ASSERT_EQ(rig_.shell.questions.size(), 1u);
    EXPECT_EQ(rig_.shell.questions[0],
              (std::pair<std::string, std::string>{"确认退出", "当前有备份在执行，确定要退出吗？"}));
    EXPECT_FALSE(called(rig_.shell, "destroy"));
    EXPECT_FALSE(rig_.workers.last().stop_requested);

    rig_.shell.next_answer = true;
    app().on_close();
    EXPECT_TRUE(called(rig_.shell, "destroy"));
    EXPECT_FALSE(rig_.workers.last().stop_requested);  // exit never waits for or stops the worker
}

// The tray exit only posts its work. After run_due the question is asked, and a No keeps the icon
// running and the window alive.
TEST_F(AppTest, TrayExitWhileHiddenAndNoKeepsThePendingStart) {
    make_app();
    fill_valid_paths();
    app().enable_delay_var.set(true);
    app().hide_to_tray();
    app().start_backup_scheduled("tray_now");  // arms the delayed start
    ASSERT_TRUE(app()._pending_trigger_after_id.has_value());
    app().start_backup_scheduled("manual");    // a run is now alive
    rig_.shell.next_answer = false;
    rig_.tray.actions.exit();
    EXPECT_TRUE(rig_.shell.questions.empty());  // only posted so far
    rig_.loop.run_due();
    EXPECT_EQ(rig_.shell.questions.size(), 1u);
    EXPECT_FALSE(called(rig_.shell, "destroy"));
    EXPECT_EQ(rig_.tray.stops, 0);
}

// With no run alive, the tray exit asks nothing. It cancels the delayed start, stops the icon once
// and destroys the window, and 20 s later no worker has started.
TEST_F(AppTest, ExitCancelsThePendingStartAndStopsTheIcon) {
    make_app();
    fill_valid_paths();
    app().enable_delay_var.set(true);
    app().hide_to_tray();
    app().start_backup_scheduled("tray_now");
    rig_.tray.actions.exit();
    rig_.loop.run_due();
    EXPECT_FALSE(app()._pending_trigger_after_id.has_value());
    EXPECT_EQ(rig_.tray.stops, 1);
    EXPECT_TRUE(called(rig_.shell, "destroy"));
    rig_.loop.advance(std::chrono::seconds(20));
    EXPECT_EQ(rig_.workers.count(), 0u);
}

// Showing from the tray raises the window and keeps it on top for 200 ms, then releases it.
TEST_F(AppTest, TrayShowBringsTheWindowUpAndReleasesStayOnTopAfter200Ms) {
    make_app();
    app().hide_to_tray();
    rig_.shell.calls.clear();
    rig_.tray.actions.show();
    rig_.loop.run_due();
    EXPECT_EQ(rig_.shell.calls, (std::vector<std::string>{"show_normal", "stay_on_top"}));
    rig_.loop.advance(std::chrono::milliseconds(199));
    EXPECT_EQ(rig_.shell.calls.size(), 2u);
    rig_.loop.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(rig_.shell.calls.back(), "stay_on_top_off");
}

// Run now is posted and starts at once here, since the delay is off by default, under the tray
// source. A second press while that run is alive is skipped with a reason.
TEST_F(AppTest, TrayRunNowIsATriggeredRunAndIsSkippedWhileOneRuns) {
    make_app();
    fill_valid_paths();
    app().hide_to_tray();
    rig_.tray.actions.run_now();
    EXPECT_EQ(rig_.workers.count(), 0u);
    rig_.loop.run_due();
    ASSERT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：托盘立即执行）");
    rig_.tray.actions.run_now();
    rig_.loop.run_due();
    EXPECT_EQ(rig_.workers.count(), 1u);
    EXPECT_EQ(app().last_skip_reason_var.get(), "当前已有任务在执行，本次触发已跳过");
}

}  // namespace
}  // namespace tamsel::testing
