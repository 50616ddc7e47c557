#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "archive/cleanup_session.h"
#include "archive/restore.h"
#include "archive/run_summaries.h"
#include "archive/version_index.h"

namespace tamsel::cli {

// {"ok":true,"versions":[{"path","size","mtime","from","until"}, …]}, oldest first; times
// "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" where only the day is known; from null when unknown,
// until null for a current copy.
std::string versions_json(const std::vector<archive::Version>& versions);

// The same as a numbered list under a heading, one line per version.
std::string versions_text(const std::string& path, const std::vector<archive::Version>& versions);

// {"ok":true,"runs":[{"start","end","trigger","result","new","update","deleted","skip","errors"}, …]},
// in the given order; end null for a run killed before its end.
std::string history_json(const std::vector<archive::RunSummary>& runs);

// One line per run: start, end, trigger, result and the counters.
std::string history_text(const std::vector<archive::RunSummary>& runs);

// {"ok":false,"error":message}
std::string error_json(const std::string& message);

// A refused command: the message on stderr and, when asked for, as the JSON line; exit status 2.
int refuse(const std::string& message, bool json);

// What a restore did. `undated` counts files taken in at a past time with nothing recorded
// of when they arrived.
struct RestoreOutcome {
    archive::RestoreResult result;
    std::size_t undated = 0;
};

// {"ok":true,"restored":N,"bytes":B,"failed":F,"undated":U}; after a stop "ok" is false and
// "error" says so.
std::string restore_json(const RestoreOutcome& outcome);

// The summary line, and a line on the undated files when there are any.
std::string restore_text(const RestoreOutcome& outcome);

// 0 all restored, 1 some files failed, 2 stopped.
int restore_exit_status(const RestoreOutcome& outcome);

// {"ok":true,"removed":N,"freed_bytes":B,"kept_by_floor":M}: what a prune did or, for a dry
// run, would do; a dry run adds "paths", the locations it would remove.
std::string prune_json(const archive::CleanupReport& report, bool dry_run);

// The same for people: the figures and, for a dry run, the dates and the locations.
std::string prune_text(const archive::CleanupReport& report, bool dry_run);

inline constexpr const char* RESTORE_STOPPED_TEXT = "恢复已被中断";

}  // namespace tamsel::cli
