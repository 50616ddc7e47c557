#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "archive/cleanup_rules.h"

namespace tamsel::cli {

struct CliOptions {
    std::string src;
    std::string dst;
    std::string mode = "mirror";
    std::string compare = "mtime";
    std::optional<std::string> log_file;
    bool quiet = false;
    bool json = false;
    archive::CleanupRules rules;  // applied after a completed mirror run
    std::int64_t reserve_bytes = 0;
    int max_jobs = 0;  // 0: as many files at once as suit the backup disk
};

enum class CliAction { run, help, version, versions, restore, prune, history };

// `versions --dst ROOT PATH [--json]`: every version of one backed-up file.
struct VersionsOptions {
    std::string dst;
    std::string path;  // relative to the source folder, "/"-separated
    bool json = false;
};

// `restore --dst ROOT --to DIR [--as-of TIME] [--path REL] [--json]`: the backup, or one file or
// folder of it, as it was at a time, into an empty or new folder.
struct RestoreOptions {
    std::string dst;
    std::string to;
    std::optional<std::string> as_of;  // "YYYY-MM-DD HH:MM[:SS]", read by the command itself
    std::optional<std::string> path;
    bool json = false;
};

// `prune --dst ROOT [rules] [--dry-run] [--allow-mass-cleanup] [--json]`: archive cleanup on request.
struct PruneOptions {
    std::string dst;
    archive::CleanupRules rules;
    bool dry_run = false;
    bool allow_mass_cleanup = false;
    bool json = false;
};

// `history --dst ROOT [--limit N] [--json]`: the runs of the root's journal, newest first.
struct HistoryOptions {
    std::string dst;
    std::size_t limit = 20;
    bool json = false;
};

// Without a command word the arguments are those of a backup run.
struct CliCommand {
    CliAction action = CliAction::run;
    CliOptions options;
    VersionsOptions versions;
    RestoreOptions restore;
    PruneOptions prune;
    HistoryOptions history;
};

// Reads the arguments after the program name. "--name value" and "--name=value" both
// work. Throws tamsel::ValueError with a finished message on a usage error.
CliCommand parse_cli_arguments(const std::vector<std::string>& args);

// The synopsis and option list, for --help and after a usage error.
extern const char* const USAGE_TEXT;

}  // namespace tamsel::cli
