#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel {

// The local run history: `.tamsel_backup_history.jsonl` beside the settings file, one JSON
// object per run. It is read where the backup root's journal can't be: with the backup disk
// away, and for runs refused before they reached the root.
inline constexpr const char* HISTORY_FILE_NAME = ".tamsel_backup_history.jsonl";
inline constexpr std::size_t HISTORY_KEPT_RUNS = 1000;

struct RunHistoryEntry {
    std::int64_t start = 0;  // seconds since the epoch
    std::string trigger;     // manual, daily_time, interval, tray_now, autostart, makeup, …
    std::string root;        // the backup root, UTF-8
    bool finished = false;   // the run completed (an empty source included)
    std::int64_t new_ = 0;
    std::int64_t update = 0;
    std::int64_t deleted = 0;
    std::int64_t skip = 0;
    std::int64_t errors = 0;
    std::string end_line;
    std::int64_t end = 0;  // seconds since the epoch

    bool operator==(const RunHistoryEntry&) const = default;
};

std::filesystem::path history_path_beside(const std::filesystem::path& config_path);

std::string history_line(const RunHistoryEntry& entry);
std::optional<RunHistoryEntry> parse_history_line(std::string_view line);

// The runs of the file, oldest first; damaged lines are skipped, a missing file is no runs.
std::vector<RunHistoryEntry> read_run_history(const std::filesystem::path& path);

// Adds a run, keeping the last HISTORY_KEPT_RUNS: appended as one line, and the file rewritten
// whole (atomically) only once it holds a tenth more than it keeps. Throws on a failed write.
void append_run_history(const std::filesystem::path& path, const RunHistoryEntry& entry);

// Whether a run into `root` completed before: then a missing root is an unplugged disk, not a new root.
bool completed_into(const std::vector<RunHistoryEntry>& history, std::string_view root);

}  // namespace tamsel
