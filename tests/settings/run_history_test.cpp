/*
 * Tests the run history, a JSON-lines file kept beside the config file. Appended runs read back in
 * the order written, a cut-off trailing line is skipped rather than failing the whole read, and
 * only the newest HISTORY_KEPT_RUNS runs are kept. completed_into decides from finished runs alone
 * whether a backup root was ever filled.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "settings/run_history.h"
#include "tree_fixture.h"

using namespace tamsel;
using namespace tamsel::testing;

namespace {

// Builds one run record. A finished run has no errors and a completion line; an unfinished one has
// one error and an interrupt line. So two records differ whenever either start or finished
// differs, which the equality checks rely on.
RunHistoryEntry entry(std::int64_t start, bool finished = true, std::string root = "/media/usb/备份") {
    RunHistoryEntry e;
    e.start = start;
    e.trigger = "daily_time";
    e.root = std::move(root);
    e.finished = finished;
    e.new_ = 3;
    e.errors = finished ? 0 : 1;
    e.end_line = finished ? "✅ 备份完成。" : "⛔ 用户中断。";
    e.end = start + 5;
    return e;
}

TEST(RunHistory, RunsReadBackInOrderAndADamagedLastLineIsSkipped) {
    TempDir home;
    const auto path = history_path_beside(home / ".tamsel_backup_config.json");
    EXPECT_EQ(path, home / ".tamsel_backup_history.jsonl");
    EXPECT_TRUE(read_run_history(path).empty());
    append_run_history(path, entry(100));
    append_run_history(path, entry(200, false));
    // Appends a line that stops mid-string with no newline, as an interrupted write would leave
    // it.
    std::ofstream(path, std::ios::app) << R"({"start":300,"trigger":"man)";
    EXPECT_EQ(read_run_history(path), (std::vector<RunHistoryEntry>{entry(100), entry(200, false)}));
    // The next run still lands on a line of its own after the damaged one.
    append_run_history(path, entry(400));
    EXPECT_EQ(read_run_history(path).size(), 2u);
}

TEST(RunHistory, KeepsTheLastThousandRuns) {
    TempDir home;
    const auto path = home / HISTORY_FILE_NAME;
    // 1101 appends against the kept cap leave starts 102 to 1101: 1101 − 1000 + 1 = 102, so the
    // oldest runs are the ones dropped.
    for (std::int64_t run = 1; run <= 1101; ++run) append_run_history(path, entry(run));
    const std::vector<RunHistoryEntry> runs = read_run_history(path);
    ASSERT_EQ(runs.size(), HISTORY_KEPT_RUNS);
    EXPECT_EQ(runs.front().start, 102);
    EXPECT_EQ(runs.back().start, 1101);
}

TEST(RunHistory, AMissingRootIsAnUnpluggedDiskOnlyAfterACompletedRunIntoIt) {
    const std::vector<RunHistoryEntry> history = {entry(1, false, "/media/usb"), entry(2, true, "/media/other")};
    // The run into /media/usb was interrupted, so it does not count even though it is in the
    // history.
    EXPECT_FALSE(completed_into(history, "/media/usb"));
    EXPECT_TRUE(completed_into(history, "/media/other"));
    EXPECT_FALSE(completed_into({}, "/media/other"));
    // Roots are compared after normalising, so "/media/./other/" matches "/media/other", while
    // "/media/other2" does not count as a match for it.
    EXPECT_TRUE(completed_into(history, "/media/./other/"));
    EXPECT_FALSE(completed_into(history, "/media/other2"));
}

}  // namespace
