#pragma once

#include <optional>
#include <string>

#include "engine/backup_stats.h"

namespace tamsel::cli {

// What a run delivered: its "stats" event, if any, its "finished" flag and its end line.
struct RunOutcome {
    std::optional<BackupStats> stats;
    bool finished = false;
    std::string end_line;  // the run's last log line, which says what ended a run that did not complete
};

// The line the window's last result would show for this run alone.
std::string summary_text(const RunOutcome& outcome);

// {"ok": finished, "stats": null | {total, new, update, skip, deleted, errors, start, end, mode, compare_mode}},
// followed by "end_line" for a run that did not complete.
std::string summary_json(const RunOutcome& outcome);

// 0 finished without errors, 1 finished with errors, 2 not finished.
int exit_status(const RunOutcome& outcome);

inline constexpr int EXIT_USAGE = 64;

}  // namespace tamsel::cli
