// The native "运行记录" window, opened from the menu and from a balloon's click: the runs of a
// history written here, newest first, and the lines of the chosen one.
#include "app/run_history_view.h"
#include "settings/run_history.h"
#include "ui_win32/run_history_window.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

// Writes two runs to the history file beside the settings file before any window opens, so both
// are in the first listing.
class RunHistoryWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        // The refused run has zero length, never finished and was started by the interval.
        refused.start = 1'765'000'000;
        refused.end = refused.start;
        refused.trigger = "interval";
        refused.root = (home.path() / "unplugged").string();
        refused.end_line = "❌ 备份盘未连接：E:\\";
        later = refused;
        // The later run starts an hour after the refused one, lasts 125 seconds, was started by
        // hand, finished, and made 3 new files.
        later.start += 3600;
        later.end = later.start + 125;
        later.trigger = "manual";
        later.finished = true;
        later.new_ = 3;
        later.end_line = "✅ 备份完成";
        // The same history path is written again in the reopening test, so both tests find their
        // runs there.
        const std::filesystem::path history = history_path_beside(home / ".tamsel_backup_config.json");
        append_run_history(history, refused);
        append_run_history(history, later);
    }

    win32::RunHistoryWindow& open_from_menu() {
        choose_tool(MenuCommand::History);
        // The window is looked up after the menu command, because the command is what creates it.
        if (window.run_history_window() == nullptr) throw std::runtime_error("no 运行记录 window");
        return *window.run_history_window();
    }

    RunHistoryEntry refused;
    RunHistoryEntry later;
};

TEST_F(RunHistoryWindowTest, ListsTheRunsNewestFirstWithTheCoresCellsAndShowsTheChosenRunsLines) {
    win32::RunHistoryWindow& history = open_from_menu();
    EXPECT_EQ(text_of(history.handle()), "运行记录");
    EXPECT_TRUE(IsWindowVisible(history.handle()));
    const HWND runs = part(history, "history_runs");
    ASSERT_EQ(list_rows(runs), 2);
    for (int column = 0; column < 5; ++column) {
        // Every cell must match what run_history_cells makes for that run, so the window formats
        // nothing on its own.
        EXPECT_EQ(list_cell(runs, 0, column), run_history_cells(later)[column]) << column;
        EXPECT_EQ(list_cell(runs, 1, column), run_history_cells(refused)[column]) << column;
    }
    EXPECT_EQ(list_cell(runs, 0, 2), "手动");
    // 125 seconds is shown as 2 minutes 5 seconds.
    EXPECT_EQ(list_cell(runs, 0, 1), "2 分 5 秒");
    EXPECT_EQ(list_cell(runs, 1, 3), "未完成");
    // The newest run is shown first, and its lines fill the log before anything is selected.
    EXPECT_EQ(text_of(part(history, "history_log")), later.end_line);

    // Choosing the older row replaces the log with that run's lines.
    select_list_row(runs, 1);
    EXPECT_EQ(text_of(part(history, "history_log")), refused.end_line);
}

TEST_F(RunHistoryWindowTest, OpeningAgainRaisesTheOneWindowWithTheRunsAddedMeanwhile) {
    win32::RunHistoryWindow& history = open_from_menu();
    SendMessageW(history.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(history.handle()));
    RunHistoryEntry newest = later;
    newest.start += 3600;
    // A third run is written while the window is hidden. It must show on reopening, so the list is
    // read again rather than kept.
    append_run_history(history_path_beside(home / ".tamsel_backup_config.json"), newest);

    EXPECT_EQ(&open_from_menu(), &history);
    EXPECT_TRUE(IsWindowVisible(history.handle()));
    EXPECT_EQ(list_rows(part(history, "history_runs")), 3);
}

// A balloon tells of the runs; its click brings them up.
TEST_F(RunHistoryWindowTest, ABalloonsClickOpensIt) {
    // The balloon's click is called directly, and loop.run_due runs what it queued, so the window
    // opens through the loop rather than inside the call.
    app->_tray_balloon_clicked();
    loop.run_due();
    ASSERT_NE(window.run_history_window(), nullptr);
    EXPECT_TRUE(IsWindowVisible(window.run_history_window()->handle()));
    EXPECT_EQ(list_rows(part(*window.run_history_window(), "history_runs")), 2);
}

}  // namespace
}  // namespace tamsel::testing
