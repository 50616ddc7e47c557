#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "settings/run_history.h"

namespace tamsel {

// One line of the 运行记录 window's list.
struct RunHistoryRow {
    std::string start;     // "YYYY-MM-DD HH:MM:SS", local
    std::string duration;  // "2 分 5 秒"
    std::string trigger;   // as the status line names it
    std::string result;
    std::string counters;
};

inline constexpr const char* RUN_HISTORY_TITLE = "运行记录";
inline constexpr const char* RUN_HISTORY_REFRESH_TEXT = "刷新";
inline const std::vector<std::string> RUN_HISTORY_COLUMNS = {"开始时间", "用时", "触发方式", "结果", "数量"};

// The list's line for a run of the local history.
RunHistoryRow run_history_row(const RunHistoryEntry& entry);
// Its cells, in the order of RUN_HISTORY_COLUMNS.
std::vector<std::string> run_history_cells(const RunHistoryEntry& entry);

// The runs newest first, as the window lists them.
std::vector<RunHistoryEntry> newest_first(std::vector<RunHistoryEntry> history);

// The log lines of a run: its `log` records in its backup root's journal, found by the run
// record that started within a few seconds of the entry's start with the same trigger. A run
// that never reached the root (refused, disk away) shows its end line alone.
std::vector<std::string> run_log_lines(const RunHistoryEntry& entry);

}  // namespace tamsel
