#pragma once

#include "cli/cli_options.h"

namespace tamsel::cli {

// Archive cleanup of a backup root on request, under its run lock. A hold left by a run that
// replaced or deleted a mass of files refuses it unless --allow-mass-cleanup lifts the hold; a
// dry run changes nothing. Returns the exit status: 0 done, 1 some copies could not be removed
// (each named on stderr), 2 refused.
int run_prune_command(const PruneOptions& options);

}  // namespace tamsel::cli
