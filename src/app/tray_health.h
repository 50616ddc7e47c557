#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/run_history.h"

namespace tamsel {

// What the tray's badge says, in no particular order (tray_health picks by precedence).
enum class TrayHealth { Well, Running, Errors, NotCompleted, Stale, DiskMissing };

struct HealthFacts {
    bool running = false;
    bool disk_missing = false;            // the backup root is gone although a run completed into it
    const RunHistoryEntry* last_run = nullptr;  // the newest run of the local history
    bool stale = false;
};

// Running > disk missing > not completed > stale > errors > well.
TrayHealth tray_health(const HealthFacts& facts);

// The newest run that completed, or success (completed without errors); null when none.
const RunHistoryEntry* last_completed_run(const std::vector<RunHistoryEntry>& history);
const RunHistoryEntry* last_successful_run(const std::vector<RunHistoryEntry>& history);

// Whole days without a completed run, counted from the later of the last completed run's end
// and the plan's switching on, else from `watching_since` (when this process began to watch).
std::int64_t days_without_completed_run(const std::vector<RunHistoryEntry>& history,
                                        std::optional<std::chrono::system_clock::time_point> plan_switched_on,
                                        std::chrono::system_clock::time_point watching_since,
                                        std::chrono::system_clock::time_point now);

// "上次成功备份：{date}（{n} 天前|今天）｜下次：{next run}".
std::string health_tooltip(const std::vector<RunHistoryEntry>& history, const std::string& next_run,
                           std::chrono::system_clock::time_point now);

// "⚠️ 已经 {n} 天没有成功备份（上次：{date}）".
std::string stale_balloon_text(std::int64_t days, const std::vector<RunHistoryEntry>& history);

}  // namespace tamsel
