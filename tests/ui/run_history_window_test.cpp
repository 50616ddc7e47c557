/*
 * Checks the run history tool window. Two entries are appended to the history file kept beside the
 * settings file; the window must list them newest first and show the chosen run's log line, and a
 * second open must not add another window.
 */
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/run_history_view.h"
#include "settings/run_history.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

using RunHistoryWindowTest = WindowTest;

TEST_F(RunHistoryWindowTest, ListsTheRunsNewestFirstAndShowsTheChosenRunsLines) {
    RunHistoryEntry refused;
    refused.start = 1'765'000'000;
    refused.end = refused.start;
    refused.trigger = "interval";
    refused.root = (home.path() / "unplugged").string();
    refused.end_line = "❌ 备份盘未连接：/media/u";
    // later is copied from refused and starts an hour later, so it sorts first; refused stays
    // unfinished and shows as "未完成".
    RunHistoryEntry later = refused;
    later.start += 3600;
    later.end = later.start + 5;
    later.trigger = "manual";
    later.finished = true;
    later.end_line = "✅ 备份完成";
    const std::filesystem::path history = history_path_beside(home.path() / ".tamsel_backup_config.json");
    append_run_history(history, refused);
    append_run_history(history, later);

    window.MainWindow::open_tool_window(MenuCommand::History);
    auto* runs = window.findChild<QTreeWidget*>("history_runs");
    ASSERT_NE(runs, nullptr);
    ASSERT_EQ(runs->topLevelItemCount(), 2);
    EXPECT_EQ(runs->topLevelItem(0)->text(2).toStdString(), "手动");
    EXPECT_EQ(runs->topLevelItem(1)->text(3).toStdString(), "未完成");

    runs->setCurrentItem(runs->topLevelItem(1));
    // Choosing the older row shows its end line as the log.
    EXPECT_EQ(window.findChild<QPlainTextEdit*>("history_log")->toPlainText().toStdString(), refused.end_line);

    window.MainWindow::open_tool_window(MenuCommand::History);
    EXPECT_EQ(window.findChildren<QTreeWidget*>("history_runs").size(), 1);  // the one window, raised
}

}  // namespace
}  // namespace tamsel::testing
