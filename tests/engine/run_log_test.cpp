/*
 * Checks how the run log stamps and writes its lines: a pure formatting call stamps only an
 * entry's first line and adds a chosen line end, and worker runs through the fixture check the log
 * file's bytes, each write taking the next reading of the fixture's fake clock.
 */
#include <gtest/gtest.h>

#include "common/path_text.h"
#include "common/text_line_end.h"
#include "engine/run_log.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

// The run log ends every line, continuation lines included, with the platform's line end.
std::string with_line_ends(const std::string& text) {
    // Only \n is mapped, so expected texts match whichever TEXT_LINE_END the platform uses.
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += TEXT_LINE_END;
        } else {
            result.push_back(c);
        }
    }
    return result;
}

}  // namespace

TEST(RunLogEntry, StampsTheFirstLineOnlyAndUsesTheGivenLineEnd) {
    EXPECT_EQ(run_log_entry("2024-03-05 10:00:00", "➕ 新建：a.txt", "\n"), "[2024-03-05 10:00:00] ➕ 新建：a.txt\n");
    // A text already ending in a line break still gets the entry's own line end, so this entry
    // ends in two, leaving a blank line.
    EXPECT_EQ(run_log_entry("2024-03-05 10:00:00", "❌ 未处理异常：\nKind\nmessage\n", "\r\n"),
              "[2024-03-05 10:00:00] ❌ 未处理异常：\r\nKind\r\nmessage\r\n\r\n");
}

TEST_F(WorkerTest, SilentRunAppendsEveryLogLineWithTheTimeOfItsWrite) {
    make_tree(src_, {{"a.txt", "alpha"}});
    const fs::path log_file = dst_ / "logs/run_20240305.log";

    const RunRecord record = run("mirror", "mtime", utf8_from_path(log_file));

    // Clock readings: 0 is the run start, then one per log line (and one for the summary's end).
    EXPECT_EQ(read_file(log_file), with_line_ends("[2024-03-06 00:00:00] ℹ️ 备份根目录不存在，已创建：" +
                                                  utf8_from_path(dst_) +
                                                  "\n"
                                                  "[2024-03-06 00:00:01] 开始备份：" +
                                                  utf8_from_path(src_) + " → " + utf8_from_path(dst_) +
                                                  "\n"
                                                  "[2024-03-06 00:00:02] 模式：镜像 + 回收档；变化判断：修改时间+大小\n"
                                                  "[2024-03-06 00:00:03] 本次共需检查文件数：1\n"
                                                  "[2024-03-06 00:00:04] " +
                                                  POOL_LINE +
                                                  "\n"
                                                  "[2024-03-06 00:00:05] ➕ 新建：a.txt\n"
                                                  "[2024-03-06 00:00:06] ✅ 备份完成。\n"));
    EXPECT_EQ(record.stats()->start, "2024-03-05 23:59:59");

    // The second run appends to the same file; its completion line at 00:00:04 shows that its
    // clock readings began again.
    run("mirror", "mtime", utf8_from_path(log_file));
    EXPECT_TRUE(read_file(log_file).ends_with(with_line_ends("[2024-03-06 00:00:04] ✅ 备份完成。\n")));
}

TEST_F(WorkerTest, RunPastMidnightArchivesUnderTheDayItStarted) {
    make_tree(src_, {{"a.txt", "v1"}});
    run();
    write_file(src_ / "a.txt", "v2 is longer");
    run();
    // The run started at 23:59:59 on the 5th, so the old copy is archived under that day although
    // later readings fall on the 6th.
    EXPECT_EQ(read_file(dst_ / "archive/changed/2024-03-05/a.txt"), "v1");
}

TEST_F(WorkerTest, CatchAllReportContinuesOnLinesWithoutTimeStamp) {
    make_tree(src_, {{"a.txt", "alpha"}});
    // A plain file at the backup root fails the run with a multi-line report, so the log lives
    // under tmp_ instead.
    write_file(dst_, "a file where the backup root should be");
    const fs::path log_file = tmp_ / "logs/run.log";

    const RunRecord record = run("mirror", "mtime", utf8_from_path(log_file));

    const std::string text = record.texts("log").at(0);
    ASSERT_NE(text.find('\n'), std::string::npos);
    EXPECT_EQ(read_file(log_file), with_line_ends("[2024-03-06 00:00:00] " + text + "\n"));
}

TEST_F(WorkerTest, RefusedSilentRunStillLeavesItsLineAndAnUnwritableLogIsIgnored) {
    run("mirror", "mtime", utf8_from_path(dst_ / "logs/run.log"));
    EXPECT_EQ(read_file(dst_ / "logs/run.log"), with_line_ends("[2024-03-06 00:00:00] ❌ 源目录不存在：" + utf8_from_path(src_) + "\n"));

    make_tree(src_, {{"a.txt", "alpha"}});
    // A file named blocker sits where the log's folder must be made, so the log cannot be written,
    // yet the run completes.
    write_file(tmp_ / "blocker", "");
    const RunRecord record = run("mirror", "mtime", utf8_from_path(tmp_ / "blocker/logs/run.log"));
    EXPECT_TRUE(record.finished());
    EXPECT_EQ(record.stats()->new_, 1);
}
