#pragma once

#include <optional>
#include <string>

#include "engine/backup_stats.h"

namespace tamsel::cli {

// What a run delivered: its "stats" event, if any, and its "finished" flag.
struct RunOutcome {
    std::optional<BackupStats> stats;
    bool finished = false;
};

// The line the window's last result would show for this run alone.
std::string summary_text(const RunOutcome& outcome);

// {"ok": finished, "stats": null | {total, new, update, skip, deleted, errors, start, end, mode, compare_mode}}
std::string summary_json(const RunOutcome& outcome);

// 0 finished without errors, 1 finished with errors, 2 not finished.
int exit_status(const RunOutcome& outcome);

inline constexpr int EXIT_USAGE = 64;

}  // namespace tamsel::cli
