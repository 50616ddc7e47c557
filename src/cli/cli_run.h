#pragma once

#include "cli/cli_options.h"

namespace tamsel::cli {

// Runs one backup as the options say, printing log lines, live progress and the
// summary; returns the exit status.
int run_backup_command(const CliOptions& options);

}  // namespace tamsel::cli
