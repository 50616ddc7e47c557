/*
 * Runs the app on the real backup engine, whose worker runs on its own thread, and checks the
 * window fields at three points: right after the start, after the worker ends and after the event
 * pump has handled the run's end. Each test fills the source and backup fields, starts a manual
 * run, waits for the thread and then advances the rig's loop by 150 ms so that the pump drains the
 * queue. The second test runs twice over one file, so the mirror gets the new content and the
 * archive keeps the old one.
 */
#include <thread>

#include "app_fixture.h"

namespace tamsel::testing {
namespace {

// A manual run with the real engine, from the Start button to the idle window.
class EndToEndTest : public AppTest {
protected:
    void SetUp() override {
        // Set before make_app so that the app is built with the real engine rather than scripted
        // workers.
        rig_.use_real_engine = true;
        make_app();
    }
    // The real worker runs on its own thread: wait (bounded) until it has ended.
    void wait_for_worker() {
        // Polls every 10 ms up to 1000 times, a bound of about 10 seconds; after that the
        // assertion fails the test rather than hanging.
        for (int i = 0; i < 1000 && app().worker_alive(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_FALSE(app().worker_alive());
    }
};

TEST_F(EndToEndTest, ManualRunFromStartToIdle) {
    make_tree(home_ / "src", {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}, {"sub/deep/c.txt", "gamma"}});
    app().src_var.set((home_ / "src").string());
    app().dst_var.set((home_ / "backup").string());

    // The checks that follow run while the worker thread may still be copying, so they only look
    // at what the start itself sets.
    app().start_backup_manual();
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");
    EXPECT_EQ(app().current_step_var.get(), "正在准备任务");
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    EXPECT_FALSE(app().start_enabled.get());
    EXPECT_TRUE(app().stop_enabled.get());
    EXPECT_TRUE(std::filesystem::exists(rig_.config_path));  // saved before the run

    wait_for_worker();
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：手动）");  // until the pump handles "finished"
    // 150 ms is the pump's rearm period, so one pump pass runs and handles the queued "finished".
    rig_.loop.advance(std::chrono::milliseconds(150));

    EXPECT_EQ(app().status_var.get(), "待机中");
    EXPECT_EQ(app().current_step_var.get(), "暂无任务");
    EXPECT_EQ(app().last_result_var.get(), "备份完成｜新建 3｜更新 0｜删除 0｜跳过 0");
    EXPECT_EQ(app().progress_var.get(), 100);
    // Only the prefix is checked, because the last file name depends on the order in which the
    // engine walks the tree.
    EXPECT_EQ(app().progress_detail_var.get().rfind("已处理 3 / 3｜当前文件：", 0), 0u);
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    EXPECT_EQ(app().plan_summary_var.get(), "未启用自动计划");
    EXPECT_EQ(app().next_run_var.get(), "未启用自动计划");
    EXPECT_TRUE(app().start_enabled.get());
    EXPECT_FALSE(app().stop_enabled.get());
    EXPECT_EQ(read_tree(home_ / "backup" / "mirror"), read_tree(home_ / "src"));
    EXPECT_FALSE(std::filesystem::exists(home_ / "backup" / "logs"));  // a manual run is never silent
}

TEST_F(EndToEndTest, SecondRunArchivesTheChangedFile) {
    make_tree(home_ / "src", {{"a.txt", "v1"}});
    // Explicit modification times make the second run see the file as changed even if both writes
    // land in the same clock tick.
    set_mtime(home_ / "src" / "a.txt", 1000);
    app().src_var.set((home_ / "src").string());
    app().dst_var.set((home_ / "backup").string());
    app().start_backup_manual();
    wait_for_worker();
    rig_.loop.advance(std::chrono::milliseconds(150));

    write_file(home_ / "src" / "a.txt", "v2");
    set_mtime(home_ / "src" / "a.txt", 2000);
    app().start_backup_manual();
    wait_for_worker();
    rig_.loop.advance(std::chrono::milliseconds(150));

    EXPECT_EQ(app().last_result_var.get(), "备份完成｜新建 0｜更新 1｜删除 0｜跳过 0");
    EXPECT_EQ(read_file(home_ / "backup" / "mirror" / "a.txt"), "v2");
    // The archived file's name is not fixed here, so only the count and the single entry's content
    // are checked.
    const auto archive = read_tree(home_ / "backup" / "archive" / "changed");
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive.begin()->second, "v1");
}

}  // namespace
}  // namespace tamsel::testing
