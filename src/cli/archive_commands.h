#pragma once

#include "cli/cli_options.h"

namespace tamsel::cli {

// Lists the versions of one file of a backup root; returns the exit status (0, or 2 when the
// root can't be read or the path names a folder or nothing).
int run_versions_command(const VersionsOptions& options);

// Restores the backup, or a file or folder of it, as it was at a time into an empty or new
// folder, under the backup root's run lock; a stop signal ends it before the next file.
// Returns the exit status: 0 all restored, 1 some files failed (each named on stderr),
// 2 refused or stopped.
int run_restore_command(const RestoreOptions& options);

// Lists the runs of a backup root's journal, newest first; returns 0, or 2 when the root can't be read.
int run_history_command(const HistoryOptions& options);

}  // namespace tamsel::cli
