#include "app_fixture.h"

namespace tamsel::testing {
namespace {

using std::chrono::milliseconds;

// The check interval is long, so only the refresh after an edit can change the plan lines.
class PlanRefreshTest : public AppTest {
protected:
    void SetUp() override {
        make_app();
        app().check_interval_var.set("60");
        app().enable_sched_var.set(true);
        rig_.loop.advance(milliseconds(3000));  // the first tick after start: from now on every 60 s
    }
    void advance(int ms) { rig_.loop.advance(milliseconds(ms)); }
};

TEST_F(PlanRefreshTest, PlanLinesFollowHalfASecondAfterTheLastEdit) {
    app().enable_interval_var.set(true);
    app().interval_var.set("0");
    advance(300);
    app().interval_var.set("00:1");
    advance(300);
    app().interval_var.set("00:10:00");
    advance(499);
    EXPECT_EQ(app().plan_summary_var.get(), "未设置任何计划项");  // still the text from before the edits
    advance(1);
    EXPECT_EQ(app().plan_summary_var.get(), "固定间隔：00:10:00");
    EXPECT_EQ(app().next_run_var.get(), "等待首次固定间隔触发（程序运行后开始计时）");
}

TEST_F(PlanRefreshTest, ARefusedOrZeroIntervalIsMarkedAsSuch) {
    app().enable_interval_var.set(true);
    for (const std::string text : {"00:00:00", "0：0：0", "1:61:00"}) {
        app().interval_var.set(text);
        advance(500);
        EXPECT_EQ(app().plan_summary_var.get(), "固定间隔：" + text + "（无效）");
        EXPECT_EQ(app().next_run_var.get(), "固定间隔配置无效");
    }
}

TEST_F(PlanRefreshTest, AHalfTypedFieldsComplaintGoesOnceItIsAccepted) {
    app().enable_interval_var.set(true);
    app().interval_var.set("00:3");
    advance(60000);  // a tick meets the half-typed text
    EXPECT_EQ(app().last_skip_reason_var.get(), "固定间隔配置无效：间隔格式无效：00:3，请使用 HH:MM:SS");
    app().interval_var.set("00:30:00");
    advance(500);
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");

    app().day_vars[0].set(true);  // the test clock's Monday
    app().time_enable_vars[1].set(true);
    app().time_vars[1].set("9:6");
    app().time_vars[1].set("9:6x");
    advance(60000);
    EXPECT_EQ(app().last_skip_reason_var.get(), "固定时刻配置无效：时间格式无效：9:6x，请使用 HH:MM");
    app().time_vars[1].set("9：16");  // typed with a Chinese input method
    advance(500);
    EXPECT_EQ(app().last_skip_reason_var.get(), "无");
    EXPECT_EQ(app().plan_summary_var.get(), "日期：周一｜固定时刻：09:16｜固定间隔：00:30:00");
}

TEST_F(PlanRefreshTest, OtherReasonsStayUntilARunStarts) {
    app()._set_skip_reason("当前已有任务在执行，本次触发已跳过");
    app().interval_var.set("00:20:00");
    advance(60000);
    EXPECT_EQ(app().last_skip_reason_var.get(), "当前已有任务在执行，本次触发已跳过");
}

}  // namespace
}  // namespace tamsel::testing
