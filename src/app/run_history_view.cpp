/*
 * Turns local run-history entries into the run-history window's rows, cells and log lines. Row
 * texts come from the entry alone. Log lines come from the backup root's journal: the entry is
 * matched to the run-start record with the same trigger nearest its start, and that run's log
 * records are collected. If nothing is found, the entry's end line is shown by itself.
 */
#include "app/run_history_view.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "app/app.h"
#include "common/local_time.h"
#include "common/path_text.h"
#include "engine/journal_format.h"

namespace tamsel {
namespace {

// The app takes the start as it asks for the run; the run writes its record once it holds the lock.
constexpr std::int64_t START_MATCH_MS = 5000;

// Below a minute it shows seconds, below an hour minutes and seconds, and above that hours and
// minutes with the seconds dropped: 125 gives 2 分 5 秒 and 3725 gives 1 小时 2 分. A negative span
// reads as 0 秒.
std::string duration_text(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    if (seconds < 60) return std::to_string(seconds) + " 秒";
    if (seconds < 3600) return std::to_string(seconds / 60) + " 分 " + std::to_string(seconds % 60) + " 秒";
    return std::to_string(seconds / 3600) + " 小时 " + std::to_string(seconds % 3600 / 60) + " 分";
}

std::string result_text(const RunHistoryEntry& entry) {
    // An unfinished run reads as unfinished whatever its error count; a finished one is split on
    // errors alone.
    if (!entry.finished) return "未完成";
    return entry.errors == 0 ? "成功" : "完成（有错误）";
}

std::optional<std::string> matching_run(const std::filesystem::path& root, const RunHistoryEntry& entry) {
    std::optional<std::string> best;
    // Starting one past the window means only a record within START_MATCH_MS can win. The strict
    // less-than keeps the first of two equally near records.
    std::int64_t best_gap = START_MATCH_MS + 1;
    journal::for_each_record(root, [&](journal::Record&& record) {
        const auto* start = std::get_if<journal::RunStart>(&record.body);
        if (start == nullptr || start->trigger != entry.trigger) return;
        // entry.start is in whole seconds, so it is scaled to milliseconds first: a record at
        // 12400 ms against a start of 10 s gives a gap of 2400, which is inside the window.
        const std::int64_t gap = std::llabs(record.t_ms - entry.start * 1000);
        if (gap < best_gap) {
            best_gap = gap;
            best = std::move(record.run);
        }
    });
    return best;
}

}  // namespace

RunHistoryRow run_history_row(const RunHistoryEntry& entry) {
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(entry.start));
    return RunHistoryRow{
        format_local_time(start, "%Y-%m-%d %H:%M:%S"),
        duration_text(entry.end - entry.start),
        App::_trigger_source_text(entry.trigger),
        result_text(entry),
        "新增 " + std::to_string(entry.new_) + " ｜ 更新 " + std::to_string(entry.update) + " ｜ 删除 " +
            std::to_string(entry.deleted) + " ｜ 跳过 " + std::to_string(entry.skip) + " ｜ 错误 " +
            std::to_string(entry.errors),
    };
}

std::vector<std::string> run_history_cells(const RunHistoryEntry& entry) {
    RunHistoryRow row = run_history_row(entry);
    return {std::move(row.start), std::move(row.duration), std::move(row.trigger), std::move(row.result),
            std::move(row.counters)};
}

std::vector<RunHistoryEntry> newest_first(std::vector<RunHistoryEntry> history) {
    std::reverse(history.begin(), history.end());
    return history;
}

std::vector<std::string> run_log_lines(const RunHistoryEntry& entry) {
    std::vector<std::string> lines;
    std::error_code error;
    const std::filesystem::path root = path_from_utf8(entry.root);
    // An empty or absent root, or one whose check fails, gives no journal lines.
    if (!entry.root.empty() && std::filesystem::is_directory(root, error)) {
        if (const std::optional<std::string> run = matching_run(root, entry)) {
            // A second pass collects the matched run's log texts in the order the journal yields
            // them.
            journal::for_each_record(root, [&](journal::Record&& record) {
                auto* log = std::get_if<journal::LogLine>(&record.body);
                if (log != nullptr && record.run == *run) lines.push_back(std::move(log->text));
            });
        }
    }
    // The end line is used only when the journal gave nothing.
    if (lines.empty() && !entry.end_line.empty()) lines.push_back(entry.end_line);
    return lines;
}

}  // namespace tamsel
