/*
 * Checks how a stored run-history entry becomes the texts of a history row, and how the log lines
 * of that run are found in the journal files under its root. entry() builds a run with a fixed
 * start, trigger and end line. write_journal writes records in the journal format into the journal
 * folder of a temporary root, which is where run_log_lines looks.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/run_history_view.h"
#include "common/path_text.h"
#include "engine/journal_format.h"
#include "tree_fixture.h"

namespace tamsel::testing {
namespace {

constexpr std::int64_t START = 1'765'000'000;  // seconds since the epoch

// Builds a run of the given length in seconds with 3 new files, the given error count, and an end
// line that stands in when no log can be read.
RunHistoryEntry entry(bool finished, std::int64_t errors, std::int64_t seconds) {
    RunHistoryEntry run;
    run.start = START;
    run.end = START + seconds;
    run.trigger = "daily_time";
    run.finished = finished;
    run.new_ = 3;
    run.errors = errors;
    run.end_line = "❌ 备份盘未连接：/media/u";
    return run;
}

TEST(RunHistoryViewTest, RowsNameTheResultTheDurationAndTheCounters) {
    struct Case {
        RunHistoryEntry run;
        const char* result;
        const char* duration;
    };
    // Finished with no errors reads as success, finished with errors as complete with errors, and
    // unfinished as not complete. 125 s is shown as 2 min 5 s, while 7260 s is shown as 2 h 1 min
    // with no seconds part.
    const Case cases[] = {
        {entry(true, 0, 42), "成功", "42 秒"},
        {entry(true, 2, 125), "完成（有错误）", "2 分 5 秒"},
        {entry(false, 0, 7260), "未完成", "2 小时 1 分"},
    };
    for (const Case& c : cases) {
        const RunHistoryRow row = run_history_row(c.run);
        EXPECT_EQ(row.result, c.result);
        EXPECT_EQ(row.duration, c.duration);
        EXPECT_EQ(row.trigger, "固定时刻");
    }
    EXPECT_EQ(run_history_row(entry(true, 2, 1)).counters, "新增 3 ｜ 更新 0 ｜ 删除 0 ｜ 跳过 0 ｜ 错误 2");
}

void write_journal(const std::filesystem::path& root, const std::vector<journal::Record>& records) {
    std::filesystem::create_directories(root / journal::FOLDER);
    // The file name comes from the first record's local time text, and every record goes into that
    // one file, one formatted record per line.
    std::ofstream out(root / journal::FOLDER / journal::journal_file_name(records.front().local), std::ios::binary);
    for (const journal::Record& record : records) out << journal::format_record(record) << '\n';
}

// Every record carries the same local time text; only the millisecond time, the run id and the
// body differ.
journal::Record record(std::int64_t t_ms, const std::string& run, journal::Body body) {
    return journal::Record{t_ms, "2025-12-06 13:46:40", run, std::move(body)};
}

// The entry starts at START with the daily_time trigger. "earlier" began a minute before it, and
// "manual" has another trigger, so only the lines of "this" are expected, in file order.
TEST(RunHistoryViewTest, LogLinesComeFromTheRunThatStartedWithTheEntry) {
    TempDir root;
    write_journal(root.path(), {
        record(START * 1000 - 60'000, "earlier", journal::RunStart{"daily_time", "mirror", "mtime", "/s"}),
        record(START * 1000 - 59'000, "earlier", journal::LogLine{"不是这一次"}),
        record(START * 1000 + 800, "this", journal::RunStart{"daily_time", "mirror", "mtime", "/s"}),
        record(START * 1000 + 900, "manual", journal::RunStart{"manual", "mirror", "mtime", "/s"}),
        record(START * 1000 + 1000, "this", journal::LogLine{"➕ 新建：a.txt"}),
        record(START * 1000 + 1100, "manual", journal::LogLine{"另一种触发"}),
        record(START * 1000 + 2000, "this", journal::LogLine{"✅ 备份完成"}),
    });
    RunHistoryEntry run = entry(true, 0, 2);
    run.root = utf8_from_path(root.path());
    EXPECT_EQ(run_log_lines(run), (std::vector<std::string>{"➕ 新建：a.txt", "✅ 备份完成"}));
}

// With no journal under the root, the run's end line is its only log line.
TEST(RunHistoryViewTest, ARunThatNeverReachedItsRootShowsItsEndLine) {
    RunHistoryEntry run = entry(false, 0, 0);
    run.root = "/no/such/root";
    EXPECT_EQ(run_log_lines(run), std::vector<std::string>{"❌ 备份盘未连接：/media/u"});
}

}  // namespace
}  // namespace tamsel::testing
