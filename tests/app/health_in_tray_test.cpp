/*
 * Drives the app through the rig's tray, loop, clock, sleep inhibitor and scripted workers to
 * check the tray health state, the icon and tooltip, the warning balloons and the run history
 * file. The helpers write a plan config and earlier history entries beside the config path before
 * make_app, because the expected start-up states depend on them. Runs are then started, finished
 * through scripted workers and handled by pump(). Advancing the loop lets periodic ticks recompute
 * health. The expected texts assume that the rig's clock starts on a Monday morning.
 */
#include "app_fixture.h"

#include "app/tray_health_picture.h"

namespace tamsel::testing {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;

constexpr const char* FIRST_HIDE_START = "已最小化到系统托盘";

class HealthAppTest : public AppTest {
protected:
    std::filesystem::path history_path() const { return history_path_beside(rig_.config_path); }
    std::filesystem::path dst() const { return home_ / "dst"; }

    // The entry ends at the given time point and starts 60 s before it. Its root is dst, so dst
    // counts as a backup root that has been used before.
    void add_history(std::chrono::system_clock::time_point end, bool finished, std::int64_t errors = 0,
                     const std::string& trigger = "daily_time") {
        RunHistoryEntry entry;
        entry.start = std::chrono::system_clock::to_time_t(end) - 60;
        entry.end = entry.start + 60;
        entry.trigger = trigger;
        entry.root = dst().generic_string();
        entry.finished = finished;
        entry.errors = errors;
        entry.end_line = finished ? "✅ 备份完成" : "❌ 出错";
        append_run_history(history_path(), entry);
    }

    // A plan that is on but fires only on Sundays (the tests' day is a Monday).
    void write_plan_config(bool plan_on = true) {
        make_tree(home_ / "src", {{"a.txt", "a"}});
        // generic_string gives forward slashes, so the paths need no escaping inside the JSON.
        // Only the first time slot is enabled.
        write_file(rig_.config_path, R"({"src_dir": ")" + (home_ / "src").generic_string() + R"(", "backup_root": ")" +
                                         dst().generic_string() + R"(", "schedule": {"enabled": )" +
                                         (plan_on ? "true" : "false") +
                                         R"(, "days": [6], "enables": [true, false, false]}})");
    }

    // rfind at position 0 is a prefix test, used because some balloon texts end in a path or a
    // count.
    std::vector<std::string> balloons_starting(const std::string& head) const {
        std::vector<std::string> found;
        for (const std::string& text : rig_.tray.balloons) {
            if (text.rfind(head, 0) == 0) found.push_back(text);
        }
        return found;
    }
};

TEST_F(HealthAppTest, WithThePlanOnTheIconShowsFromStartUpWithTheHealthTooltip) {
    write_plan_config();
    make_app();
    EXPECT_EQ(rig_.tray.icons_created, 1);
    // With no history the tooltip says there has never been a successful backup, yet health starts
    // as Well.
    EXPECT_EQ(rig_.tray.icon_title, "上次成功备份：从未｜下次：" + app().next_run_var.get());
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Well);
    EXPECT_EQ(rig_.tray.picture, tray_health_pixels(TrayHealth::Well));
    app().hide_to_tray();
    EXPECT_TRUE(balloons_starting(FIRST_HIDE_START).empty());  // the icon was there already
}

TEST_F(HealthAppTest, WithThePlanOffNoIconComesBeforeTheFirstHide) {
    write_plan_config(false);
    make_app();
    // With the plan off, no icon is created at start-up.
    EXPECT_EQ(rig_.tray.icons_created, 0);
    app().hide_to_tray();
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Well);
    // The first hide creates the icon and announces it with one balloon.
    EXPECT_EQ(balloons_starting(FIRST_HIDE_START).size(), 1u);
}

TEST_F(HealthAppTest, ARunShowsRunningThenItsResultAndIsRecorded) {
    write_plan_config();
    make_app();
    app().start_backup_scheduled("daily_time");
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Running);
    ScriptedWorker& worker = rig_.workers.last();
    // Going by the history checked below, this run has 2 new, 1 updated, 1 skipped and 1 error.
    // That single error gives Errors even though the run finished.
    worker.send(stats_event(5, 2, 1, 1, 0, 1));
    worker.finish(true, "✅ 完成");
    pump();
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Errors);
    const std::vector<RunHistoryEntry> runs = read_run_history(history_path());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].trigger, "daily_time");
    EXPECT_EQ(runs[0].root, dst().generic_string());
    EXPECT_TRUE(runs[0].finished);
    EXPECT_EQ(std::vector<std::int64_t>({runs[0].new_, runs[0].update, runs[0].skip, runs[0].errors}),
              std::vector<std::int64_t>({2, 1, 1, 1}));
    EXPECT_EQ(runs[0].end_line, "✅ 完成");
    // The recorded start is the rig clock's time when the run was started.
    EXPECT_EQ(runs[0].start, std::chrono::system_clock::to_time_t(local_time(2026, 12, 14, 9, 0, 30)));
}

TEST_F(HealthAppTest, AFailedAutomaticRunBalloonsItsEndLineAndShowsNotCompleted) {
    write_plan_config();
    make_app();
    app().start_backup_scheduled("interval");
    rig_.workers.last().finish(false, "❌ 源目录不存在");
    pump();
    EXPECT_EQ(app().tray_health_shown, TrayHealth::NotCompleted);
    EXPECT_EQ(rig_.tray.balloons.back(), "❌ 自动备份未完成：❌ 源目录不存在");
    EXPECT_EQ(read_run_history(history_path()).back().finished, false);
}

TEST_F(HealthAppTest, AMissingBackupDiskRefusesTheRunCreatesNothingAndWarnsOnce) {
    add_history(local_time(2026, 12, 13, 23, 0), true);
    write_plan_config();
    make_app();
    // History names dst as a root, but dst was never created, so the state at start-up is
    // DiskMissing.
    EXPECT_EQ(app().tray_health_shown, TrayHealth::DiskMissing);
    const std::string warning = "⚠️ 备份盘未连接：" + dst().generic_string();
    EXPECT_EQ(balloons_starting("⚠️ 备份盘"), std::vector<std::string>{warning});
    EXPECT_EQ(app().backup_disk_var.get(), "❌ 未连接");

    app().start_backup_manual();
    // The run is refused before any worker starts and before the root is created.
    EXPECT_EQ(rig_.workers.count(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dst()));
    const std::string end_line = "❌ 备份盘未连接：" + dst().generic_string();
    EXPECT_EQ(app().last_result_var.get(), end_line);
    const std::vector<RunHistoryEntry> runs = read_run_history(history_path());
    // The refused run is still appended, after the earlier success, as an unfinished manual entry.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].end_line, end_line);
    EXPECT_EQ(runs[1].trigger, "manual");
    EXPECT_FALSE(runs[1].finished);

    rig_.loop.advance(milliseconds(30'000));  // ticks keep the state, not the warning
    EXPECT_EQ(balloons_starting("⚠️ 备份盘").size(), 1u);

    std::filesystem::create_directories(dst());  // plugged in again: the refused run is the last one now
    rig_.loop.advance(milliseconds(3'000));
    // The tick recomputes the state, and the newest entry is now the unfinished refused run.
    EXPECT_EQ(app().tray_health_shown, TrayHealth::NotCompleted);
}

TEST_F(HealthAppTest, ARootNeverUsedBeforeIsStillCreatedByTheRun) {
    add_history(local_time(2026, 12, 13, 23, 0), true);
    make_app();
    fill_valid_paths();
    app().dst_var.set((home_ / "other").generic_string());
    app().start_backup_manual();
    // A root absent from the history is not treated as a missing disk, so the run starts.
    EXPECT_EQ(rig_.workers.count(), 1u);
}

TEST_F(HealthAppTest, TheStaleWarningComesOnceADay) {
    add_history(local_time(2026, 12, 10, 20, 0), true);  // three days and 13 hours before
    std::filesystem::create_directories(dst());
    write_plan_config();
    make_app();
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Stale);
    const std::vector<std::string> first{"⚠️ 已经 3 天没有成功备份（上次：2026-12-10 20:00）"};
    EXPECT_EQ(balloons_starting("⚠️ 已经"), first);
    // At start-up the gap is 3 days and 13 hours. Fourteen hours later it is still the same day,
    // so no new balloon appears. One more hour crosses midnight, so a second balloon appears with
    // the count raised to 4.
    rig_.loop.advance(milliseconds(hours(14)));  // still Monday
    EXPECT_EQ(balloons_starting("⚠️ 已经"), first);
    rig_.loop.advance(milliseconds(hours(1)));  // Tuesday
    EXPECT_EQ(balloons_starting("⚠️ 已经").size(), 2u);
    EXPECT_EQ(balloons_starting("⚠️ 已经").back(), "⚠️ 已经 4 天没有成功备份（上次：2026-12-10 20:00）");
}

TEST_F(HealthAppTest, StaleNeedsAPlanWithAnItemAndFollowsTheDaysSetInTheWindow) {
    add_history(local_time(2026, 12, 10, 20, 0), true);
    std::filesystem::create_directories(dst());
    write_plan_config();
    make_app();
    // With a threshold of 4 days, 3 days and 13 hours is not stale. The next 3 s tick applies the
    // change.
    app().stale_days_var.set(4);
    rig_.loop.advance(milliseconds(3'000));
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Well);
    app().stale_days_var.set(3);
    app().time_enable_vars[0].set(false);  // the plan is on but has nothing to run
    rig_.loop.advance(milliseconds(3'000));
    EXPECT_EQ(app().tray_health_shown, TrayHealth::Well);
}

TEST_F(HealthAppTest, SleepIsHeldOffOnlyWhileARunCopies) {
    add_history(local_time(2026, 12, 13, 23, 0), true);
    make_app();
    fill_valid_paths();
    app().start_backup_manual();  // refused: the known root is gone
    // A refused run never asks to hold off sleep.
    EXPECT_TRUE(rig_.sleep_inhibitor.reasons.empty());
    std::filesystem::create_directories(dst());
    app().start_backup_manual();
    EXPECT_TRUE(rig_.sleep_inhibitor.held);
    rig_.workers.last().finish(false, "❌ 已停止");
    pump();
    // Finishing the run, even unfinished, releases the hold.
    EXPECT_FALSE(rig_.sleep_inhibitor.held);
}

TEST_F(HealthAppTest, ClickingABalloonOpensTheHistory) {
    write_plan_config();
    make_app();
    rig_.tray.actions.balloon_clicked();
    // The click only queues its work, and run_due carries it out.
    rig_.loop.run_due();
    EXPECT_EQ(rig_.shell.opened, std::vector<MenuCommand>{MenuCommand::History});
}

}  // namespace
}  // namespace tamsel::testing
