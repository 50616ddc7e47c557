/*
 * Runs whole backups through the Win32 window with the real engine, the system clock and the real
 * message loop, instead of fakes. `EndToEndTest` overrides `ports()` with these real parts and
 * leaves the worker factory empty. Each test types folders into the entries, clicks, and then
 * pumps messages until the window returns to idle. It then checks the copied tree, the status
 * texts and the progress controls.
 */
#include <chrono>

#include "app/system_clock.h"
#include "common/path_text.h"
#include "ui_win32/win32_loop.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

using namespace std::chrono_literals;

// A backup by hand through the window: the real engine, the real timers of the message loop.
class EndToEndTest : public WindowTest {
protected:
    AppPorts ports() override {
        AppPorts result{system_clock, real_loop, window, tray(), login_start(), {}, home / ".tamsel_backup_config.json"};
        return result;  // with the engine's own worker factory
    }

    SystemClock system_clock;
    win32::Win32Loop real_loop;
    TempDir work;
};

TEST_F(EndToEndTest, StartClickedRunsTheBackupToIdleWithItsResult) {
    make_tree(work / "src", {{"a.txt", "alpha"}, {"子目录/b.txt", "beta"}});
    type_into(control("src_entry"), utf8_from_path(work / "src"));
    type_into(control("dst_entry"), utf8_from_path(work / "dst"));

    click(control("btn_start"));
    // A warning here means the run never started, so the rest would only time out.
    ASSERT_TRUE(window.warnings.empty()) << window.warnings.front();
    EXPECT_EQ(text_of(control("status_value")), "正在执行备份（来源：手动）");
    EXPECT_FALSE(IsWindowEnabled(control("btn_start")));
    EXPECT_TRUE(IsWindowEnabled(control("btn_stop")));

    // The start button coming back is the sign of idle. The real engine gets up to 60 s of pumped
    // messages to reach it.
    ASSERT_TRUE(pump_until([&] { return IsWindowEnabled(control("btn_start")) != FALSE; }, 60s));
    EXPECT_EQ(read_tree(work / "dst" / "mirror"),
              (std::map<std::string, std::string>{{"a.txt", "alpha"}, {"子目录/b.txt", "beta"}}));
    EXPECT_EQ(text_of(control("status_value")), "待机中");
    EXPECT_EQ(text_of(control("current_step_value")), "暂无任务");
    EXPECT_EQ(text_of(control("last_result_value")), "备份完成｜新建 2｜更新 0｜删除 0｜跳过 0");
    EXPECT_EQ(text_of(control("skip_reason_value")), "无");
    EXPECT_EQ(progress_of(control("progress")), 100);
    // rfind with position 0 matches only at the start, which makes this a starts-with check.
    EXPECT_EQ(text_of(control("progress_detail")).rfind("已处理 2 / 2", 0), 0U);
    EXPECT_FALSE(IsWindowEnabled(control("btn_stop")));
    EXPECT_TRUE(std::filesystem::exists(home / ".tamsel_backup_config.json")) << "a manual run saves the settings first";
}

TEST_F(EndToEndTest, StartWithoutFoldersWarnsAndStaysIdle) {
    // With both entries empty, start is refused by a warning and no run begins.
    click(control("btn_start"));
    ASSERT_EQ(window.warnings.size(), 1U);
    EXPECT_EQ(window.warnings[0], "提示|请先选择源目录和备份根目录。");
    EXPECT_TRUE(IsWindowEnabled(control("btn_start")));
    EXPECT_EQ(text_of(control("status_value")), "待机中");
}

}  // namespace
}  // namespace tamsel::testing
