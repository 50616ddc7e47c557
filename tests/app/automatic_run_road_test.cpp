#include "app_fixture.h"

#include <thread>

namespace tamsel::testing {
namespace {

using std::chrono::milliseconds;

// One automatic run from the tick to the next-run text, with the real engine on its own thread.
class AutomaticRunRoadTest : public AppTest {
protected:
    void SetUp() override {
        rig_.use_real_engine = true;
        make_app();
        fill_valid_paths();
        app().enable_sched_var.set(true);
        app().day_vars[0].set(true);  // Monday, today
        app().day_vars[1].set(true);
        app().time_vars[0].set("9:01");
        app().time_enable_vars[0].set(true);
        app().enable_delay_var.set(true);
        app().delay_var.set("00:00:05");
    }
    void advance(int ms) { rig_.loop.advance(milliseconds(ms)); }
    // The worker thread runs on real time: wait for its end (bounded), then let the pump apply its events.
    bool finish_run() {
        for (int waited_ms = 0; app().worker_alive(); waited_ms += 10) {
            if (waited_ms >= 10000) return false;
            std::this_thread::sleep_for(milliseconds(10));
        }
        advance(150);
        return true;
    }
};

TEST_F(AutomaticRunRoadTest, TickTriggerDelayWorkerEventsIdleNextRun) {
    advance(29000);  // 09:00:59
    EXPECT_EQ(app().status_var.get(), "待机中");
    advance(1000);  // the tick at 09:01:00
    EXPECT_EQ(app().status_var.get(), "等待延迟执行");
    EXPECT_EQ(app().current_step_var.get(), "已触发，等待 00:00:05 后开始");
    EXPECT_EQ(app().next_run_var.get(), "已触发，等待延迟执行（来源：固定时刻）");
    EXPECT_FALSE(app().worker_alive());

    advance(5000);  // the delay ends at 09:01:05
    EXPECT_EQ(app().status_var.get(), "正在执行备份（来源：固定时刻）");
    EXPECT_FALSE(app().start_enabled.get());
    ASSERT_TRUE(finish_run()) << "the worker did not end within 10 s";

    EXPECT_EQ(app().status_var.get(), "待机中（等待下一次自动执行）");
    EXPECT_EQ(app().current_step_var.get(), "暂无任务，正在后台监控计划");
    EXPECT_EQ(app().last_result_var.get(), "备份完成｜新建 1｜更新 0｜删除 0｜跳过 0");
    EXPECT_EQ(app().progress_var.get(), 100);
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    EXPECT_TRUE(app().start_enabled.get());
    EXPECT_FALSE(app().stop_enabled.get());
    EXPECT_EQ(app().next_run_var.get(), "2026-12-15 09:01（固定时刻）");
    EXPECT_EQ(read_tree(home_ / "dst" / "mirror"), (std::map<std::string, std::string>{{"a.txt", "a"}}));
    const auto log_file = home_ / "dst" / "logs" / "run_20261214.log";
    ASSERT_TRUE(std::filesystem::exists(log_file));
    EXPECT_FALSE(read_file(log_file).empty());

    advance(60000);  // the same minute never fires twice, and the following minutes are quiet
    EXPECT_EQ(app().status_var.get(), "待机中（等待下一次自动执行）");
    EXPECT_EQ(app()._scheduled_today, (std::set<std::string>{"2026-12-14@09:01"}));
}

}  // namespace
}  // namespace tamsel::testing
