/*
 * Checks that the pump coalesces progress. It records each change to the fields the handlers
 * write, then sends many events in one pass. Consecutive progress events are held and only the
 * last one is shown. A different kind of event shows the held progress first, so the order of
 * visible changes follows the order of the events. Any progress still held is shown at the end of
 * each pass, before "finished" returns the window to idle.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "app_fixture.h"

namespace tamsel::testing {
namespace {

// Records every change of the fields that the pump's handlers write, in the order made.
class PumpCoalescingTest : public RunningAppTest {
protected:
    void SetUp() override {
        RunningAppTest::SetUp();
        // The subscriptions start after the running app is set up, so only changes from the tests'
        // own pumps are recorded.
        record(app().progress_detail_var, "detail");
        record(app().current_step_var, "step");
        record(app().last_result_var, "result");
        record(app().status_var, "status");
    }
    void record(Field<std::string>& field, const std::string& name) {
        field.subscribe([this, name](const std::string& value) { changes.push_back(name + "=" + value); });
    }
    std::vector<std::string> changes;
};

TEST_F(PumpCoalescingTest, ManyProgressEventsInOnePassEndLikeTheLastOne) {
    constexpr int FILES = 10000;
    for (int done = 1; done <= FILES; ++done) {
        // Log events come between the progress events, yet only one detail change is recorded.
        // 10000/10001 truncates to 99 percent.
        worker().send(event::Progress{done, FILES + 1, "f" + std::to_string(done)});
        worker().send(event::Log{"➕ 新建：f" + std::to_string(done)});
    }
    pump();
    EXPECT_EQ(app().progress_var.get(), 99);
    EXPECT_EQ(app().progress_detail_var.get(), "已处理 10000 / 10001｜当前文件：f10000");
    EXPECT_EQ(changes, std::vector<std::string>{"detail=已处理 10000 / 10001｜当前文件：f10000"});
}

TEST_F(PumpCoalescingTest, OtherKindsBetweenProgressEventsStayInOrder) {
    worker().send(event::Phase{"正在检查并复制文件"});
    worker().send(event::Progress{1, 3, "a"});
    worker().send(event::Progress{2, 3, "b"});
    worker().send(event::Phase{"正在检查源端删除并整理回收档"});
    worker().send(event::Progress{3, 3, "c"});
    worker().send(stats_event(3, 3));
    worker().send(event::Progress{3, 3, "late"});
    worker().finish(true);
    pump();
    // Progress "b" is shown before the second phase, and "c" before the stats. The late progress
    // after the stats is still shown.
    const std::vector<std::string> expected = {
        "step=正在检查并复制文件",
        "detail=已处理 2 / 3｜当前文件：b",
        "step=正在检查源端删除并整理回收档",
        "detail=已处理 3 / 3｜当前文件：c",
        "result=备份完成｜新建 3｜更新 0｜删除 0｜跳过 0",
        "detail=已处理 3 / 3｜当前文件：late",
    };
    ASSERT_GE(changes.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(changes.begin(), changes.begin() + expected.size()), expected);
    // "finished" comes last: the window returns to idle only after the held progress is shown.
    const std::vector<std::string> after(changes.begin() + expected.size(), changes.end());
    EXPECT_NE(std::find(after.begin(), after.end(), "status=待机中"), after.end());
    EXPECT_EQ(app().progress_var.get(), 100);
}

TEST_F(PumpCoalescingTest, HeldProgressIsShownAtTheEndOfEachPass) {
    worker().send(event::Progress{1, 4, "a"});
    pump();
    EXPECT_EQ(app().progress_detail_var.get(), "已处理 1 / 4｜当前文件：a");
    worker().send(event::Progress{2, 4, "b"});
    worker().send(event::Progress{3, 4, "c"});
    pump();
    // "b" was replaced by "c" in the same pass and never shown. 3/4 gives 75 percent.
    EXPECT_EQ(changes, (std::vector<std::string>{"detail=已处理 1 / 4｜当前文件：a", "detail=已处理 3 / 4｜当前文件：c"}));
    EXPECT_EQ(app().progress_var.get(), 75);
}

}  // namespace
}  // namespace tamsel::testing
