/*
 * Checks how a running app turns worker events and run ends into its step and result texts, its
 * buttons and its tray balloons. Each test drives a fake worker from the rig. send queues an
 * event, finish queues the end with an ok flag and an end line, and pump lets the app handle
 * whatever is queued. LastResultTest covers the result text for each kind of end. RunFeedbackTest
 * follows a stop and the step line during a long file. BalloonTest hides the app to the tray and
 * collects the balloons that each end sends.
 */
#include "app_fixture.h"

namespace tamsel::testing {
namespace {

using RunFeedbackTest = RunningAppTest;

// One row of the end table: whether a completed run came first, whether this run sent statistics,
// the worker's ok flag and end line, and the result text expected afterwards.
struct EndCase {
    std::string name;
    bool earlier_result;  // a completed run came before this one
    bool stats;           // this run sent statistics before its end
    bool ok;
    std::string end_line;
    std::string shown;
};

class LastResultTest : public RunningAppTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(LastResultTest, ShowsWhatEndedTheRun) {
    const EndCase& c = GetParam();
    // With earlier_result set, a first run ends with its own statistics and a manual start makes a
    // second worker, so rig_.workers.last() below is the new run. Rows using it check that the
    // earlier counts do not reach this run's text.
    if (c.earlier_result) {
        worker().send(stats_event(3, 3));
        worker().finish(true, "✅ 备份完成。");
        pump();
        app().start_backup_manual();
    }
    // These counts are the ones ONE_ERROR expects to see, so only the row that sends them and ends
    // ok shows them.
    if (c.stats) rig_.workers.last().send(stats_event(5, 2, 1, 2, 0, 1));
    rig_.workers.last().finish(c.ok, c.end_line);
    pump();
    EXPECT_EQ(app().last_result_var.get(), c.shown);
}

// Expected text for an ok run that sent the statistics above: its counts replace the "✅" end line,
// and the error count leads the text.
const std::string ONE_ERROR = "备份完成，但有 1 个错误｜新建 2｜更新 1｜删除 0｜跳过 2";

INSTANTIATE_TEST_SUITE_P(
    Ends, LastResultTest,
    ::testing::Values(
        EndCase{"Stopped", false, false, false, "⛔ 用户中断。", "⛔ 用户中断。"},
        EndCase{"StoppedAfterAnEarlierRun", true, false, false, "⛔ 用户中断。", "⛔ 用户中断。"},
        EndCase{"SourceMissing", true, false, false, "❌ 源目录不存在：/没有", "❌ 源目录不存在：/没有"},
        EndCase{"UnhandledFailureWinsOverItsStatistics", false, true, false, "❌ 未处理异常：OSError: 磁盘已满",
                "❌ 未处理异常：OSError: 磁盘已满"},
        EndCase{"EmptySource", true, false, true, "ℹ️ 源目录为空，无需备份。", "ℹ️ 源目录为空，无需备份。"},
        EndCase{"CompletedWithErrorsKeepsItsStatistics", true, true, true, "✅ 备份完成。", ONE_ERROR},
        EndCase{"NoEndLineFallsBack", false, false, false, "", "任务未完成，请查看日志"}),
    [](const auto& info) { return info.param.name; });

// A stop changes the step text and both buttons at once, before the worker has answered.
TEST_F(RunFeedbackTest, StopSaysSoAndOffersNoSecondStopUntilTheEnd) {
    worker().send(event::Phase{"正在检查并复制文件"});
    pump();
    app().stop_backup();
    EXPECT_TRUE(worker().stop_requested);
    EXPECT_EQ(app().current_step_var.get(), "正在停止…");
    EXPECT_FALSE(app().stop_enabled.get());
    EXPECT_FALSE(app().start_enabled.get());

    // What the worker still sends before it notices moves the bar but not the step.
    worker().send(event::Phase{"正在处理删除文件归档"});
    worker().send(event::FileBytes{"big.iso", 10 << 20, 100 << 20, 2000, false});
    worker().send(event::Progress{4, 9, "big.iso"});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在停止…");
    // Progress{4, 9} gives 4 / 9 = 44.4 %, shown as 44, even though the step line stays frozen.
    EXPECT_EQ(app().progress_var.get(), 44);
    EXPECT_FALSE(app().stop_enabled.get());

    // Only the handled end brings back the idle step text and the start button.
    worker().finish(false, "⛔ 用户中断。");
    pump();
    EXPECT_EQ(app().current_step_var.get(), "暂无任务");
    EXPECT_TRUE(app().start_enabled.get());
    EXPECT_FALSE(app().stop_enabled.get());

    // The next run starts with a plain step line and its own stop.
    app().start_backup_manual();
    EXPECT_TRUE(app().stop_enabled.get());
    rig_.workers.last().send(event::Phase{"正在扫描源目录"});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在扫描源目录");
}

TEST_F(RunFeedbackTest, AStopWhileTheEndWaitsInTheQueueChangesNothing) {
    worker().finish(true, "✅ 备份完成。");  // the thread has ended; its "finished" is not handled yet
    // The end is queued but not pumped, so the run still counts as live here. The stop neither
    // asks the worker nor rewrites the step, which keeps the text a fresh run starts with.
    app().stop_backup();
    EXPECT_FALSE(worker().stop_requested);
    EXPECT_EQ(app().current_step_var.get(), "正在准备任务");
}

// 512 MB copied in 4000 ms is 128 MB/s, and the 1 GB still left takes 8 s at that speed, hence
// "剩余约 0:08". The total of 1536 MB is shown as 1.5 GB.
TEST_F(RunFeedbackTest, ALongFilesBytesStandInForThePhaseUntilTheNextProgress) {
    worker().send(event::Phase{"正在检查并复制文件"});
    worker().send(event::Progress{1, 3, "a.txt"});
    worker().send(event::FileBytes{"电影.mkv", 512 << 20, 1536 << 20, 4000, false});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在复制：电影.mkv｜512.0 MB / 1.5 GB｜128.0 MB/s｜剩余约 0:08");
    // A progress event held back in the same pass must not undo the bytes line before it shows.
    EXPECT_EQ(app().progress_detail_var.get(), "已处理 1 / 3｜当前文件：a.txt");

    // The last field switches the verb from copying to checking. 1024 MB in 8000 ms is still 128
    // MB/s, and the 512 MB left takes 4 s.
    worker().send(event::FileBytes{"电影.mkv", 1024 << 20, 1536 << 20, 8000, true});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在校验：电影.mkv｜1.0 GB / 1.5 GB｜128.0 MB/s｜剩余约 0:04");

    // A progress event hands the step line back to the last phase text.
    worker().send(event::Progress{2, 3, "电影.mkv"});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在检查并复制文件");

    // A phase that follows bytes in the same pump wins, so the bytes line never shows.
    worker().send(event::FileBytes{"b.bin", 1 << 20, 4 << 20, 1000, false});
    worker().send(event::Phase{"正在处理删除文件归档"});
    pump();
    EXPECT_EQ(app().current_step_var.get(), "正在处理删除文件归档");
}

class BalloonTest : public RunningAppTest {
protected:
    void SetUp() override {
        RunningAppTest::SetUp();
        // Balloons are only collected once the app is in the tray. Any balloon sent while hiding
        // is cleared so it does not count against the end balloons.
        app().hide_to_tray();
        rig_.tray.balloons.clear();
    }
    // Ends the live run, takes the balloons that end sent, then starts a manual run so the next
    // call again has a live worker to end.
    std::vector<std::string> balloons_after(bool ok, const std::string& end_line, bool stats) {
        if (stats) rig_.workers.last().send(stats_event(9, 2, 1, 0, 3, 4));
        rig_.workers.last().finish(ok, end_line);
        pump();
        std::vector<std::string> sent = rig_.tray.balloons;
        rig_.tray.balloons.clear();
        app().start_backup_manual();
        return sent;
    }
};

TEST_F(BalloonTest, WhereBalloonsReplaceEachOtherOneEndBalloonCarriesTheCounts) {
    // With replaces set, the tray keeps only the latest balloon, so the counts must ride in the
    // single end balloon.
    rig_.tray.replaces = true;
    // stats_event(9, 2, 1, 0, 3, 4) is shown as "新2 更1 删3 错4".
    EXPECT_EQ(balloons_after(true, "✅ 备份完成。", true), std::vector<std::string>{"自动备份已完成✅：新2 更1 删3 错4"});
    EXPECT_EQ(balloons_after(false, "❌ 未处理异常：OSError: 磁盘已满", true),
              std::vector<std::string>{"自动备份未完成⚠️：❌ 未处理异常：OSError: 磁盘已满"});
    EXPECT_EQ(balloons_after(false, "⛔ 用户中断。", false), std::vector<std::string>{"自动备份未完成⚠️：⛔ 用户中断。"});
    // Counts belong to the run that sent them, not to the next one.
    EXPECT_EQ(balloons_after(true, "ℹ️ 源目录为空，无需备份。", false),
              std::vector<std::string>{"自动备份已完成✅：ℹ️ 源目录为空，无需备份。"});
}

// Without replacing, the counts balloon and the end balloon are both sent, even for a stopped run.
TEST_F(BalloonTest, WhereBalloonsQueueBothAreSentAsBefore) {
    EXPECT_EQ(balloons_after(false, "⛔ 用户中断。", true),
              (std::vector<std::string>{"自动备份完成：新2 更1 删3 错4", "自动备份已完成⚠️"}));
}

}  // namespace
}  // namespace tamsel::testing
