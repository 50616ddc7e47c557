/*
 * Checks how a run's outcome, meaning optional stats, a finished flag and an end line, becomes the
 * closing summary text, the process exit status and a JSON summary. A parameterised table pairs
 * each outcome with its expected text and status. Two further tests pin the JSON field order and
 * show when the end line is carried.
 */
#include <gtest/gtest.h>

#include "cli/run_summary.h"

using namespace tamsel;
using namespace tamsel::cli;

namespace {

// Total is new + update + skip + errors, leaving deleted out; for example counts(2, 1, 4, 5, 3)
// gives a total of 11, the value the JSON test expects.
BackupStats counts(std::int64_t new_, std::int64_t update, std::int64_t deleted, std::int64_t skip,
                   std::int64_t errors) {
    BackupStats stats;
    stats.total = new_ + update + skip + errors;
    stats.new_ = new_;
    stats.update = update;
    stats.deleted = deleted;
    stats.skip = skip;
    stats.errors = errors;
    return stats;
}

}  // namespace

struct SummaryCase {
    RunOutcome outcome;
    std::string text;
    int status;
};

class Summary : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(Summary, TextAndExitStatus) {
    EXPECT_EQ(summary_text(GetParam().outcome), GetParam().text);
    EXPECT_EQ(exit_status(GetParam().outcome), GetParam().status);
}

// Rows by case: finished without errors gives status 0; finished with errors gives status 1 and
// the error count in the text; unfinished gives 2 even with stats. Missing stats on a finished run
// give the generic text and status 0, even when an end line exists. An unfinished run with an end
// line shows that line.
INSTANTIATE_TEST_SUITE_P(
    Table, Summary,
    ::testing::Values(SummaryCase{{counts(2, 1, 0, 5, 0), true, "✅ 备份完成。"}, "备份完成｜新建 2｜更新 1｜删除 0｜跳过 5", 0},
                      SummaryCase{{counts(2, 1, 4, 5, 3), true, "✅ 备份完成。"}, "备份完成，但有 3 个错误｜新建 2｜更新 1｜删除 4｜跳过 5", 1},
                      SummaryCase{{counts(0, 0, 0, 0, 0), false, ""}, "备份完成｜新建 0｜更新 0｜删除 0｜跳过 0", 2},
                      SummaryCase{{std::nullopt, true, ""}, "任务结束，但本次没有可汇总结果", 0},
                      SummaryCase{{std::nullopt, false, ""}, "任务未完成，请查看日志", 2},
                      SummaryCase{{std::nullopt, false, "⛔ 用户中断。"}, "⛔ 用户中断。", 2},
                      SummaryCase{{std::nullopt, true, "ℹ️ 源目录为空，无需备份。"}, "任务结束，但本次没有可汇总结果", 0},
                      SummaryCase{{counts(1, 0, 0, 0, 0), false, "❌ 未处理异常：OSError: 磁盘已满"},
                                  "❌ 未处理异常：OSError: 磁盘已满", 2},
                      SummaryCase{{counts(1, 0, 0, 0, 0), true, "✅ 备份完成。"}, "备份完成｜新建 1｜更新 0｜删除 0｜跳过 0", 0}),
    [](const auto& info) {
        // The index is appended because rows can share a shape: rows 0 and 8 both become
        // FinishedNoErrorsEndLine, and only the index keeps their names unique.
        const RunOutcome& run = info.param.outcome;
        const char* stats = !run.stats ? "NoStats" : run.stats->errors > 0 ? "WithErrors" : "NoErrors";
        const char* end = run.end_line.empty() ? "" : "EndLine";
        return std::string(run.finished ? "Finished" : "Unfinished") + stats + end + std::to_string(info.index);
    });

// Stats are written in the order total, new, update, skip, deleted, errors, then the four texts.
// In these cases end_line appears only when ok is false.
TEST(SummaryJson, HoldsTheFinishedFlagAndAllTenFieldsInOrder) {
    BackupStats stats = counts(2, 1, 4, 5, 3);
    stats.start = "2024-03-05 10:00:00";
    stats.end = "2024-03-05 10:00:09";
    stats.mode = "mirror";
    stats.compare_mode = "hash";
    EXPECT_EQ(summary_json({stats, true, "✅ 备份完成。"}),
              R"({"ok":true,"stats":{"total":11,"new":2,"update":1,"skip":5,"deleted":4,"errors":3,)"
              R"("start":"2024-03-05 10:00:00","end":"2024-03-05 10:00:09","mode":"mirror","compare_mode":"hash"}})");
    EXPECT_EQ(summary_json({std::nullopt, false, ""}), R"({"ok":false,"stats":null,"end_line":""})");
}

TEST(SummaryJson, AnIncompleteRunCarriesItsEndLine) {
    EXPECT_EQ(summary_json({std::nullopt, false, "❌ 源目录不存在：/没有"}),
              R"({"ok":false,"stats":null,"end_line":"❌ 源目录不存在：/没有"})");
    EXPECT_EQ(summary_json({std::nullopt, true, "ℹ️ 源目录为空，无需备份。"}), R"({"ok":true,"stats":null})");
}
