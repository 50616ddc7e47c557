#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backup_stats.h"

namespace tamsel {

class RunJournal;

// What a run tells archive cleanup: called on the worker thread while the run holds the run
// lock, so a cleanup writes its records into the run's journal and its lines into the run's log.
struct RunSoFar {
    const std::filesystem::path& backup_root;
    const std::vector<std::filesystem::path>& archived;  // the copies this run moved into the archive
    BackupStats counters;                                 // as far as the run got
    RunJournal& journal;
    std::function<void(const std::string&)> log;
};

// Archive cleanup as the app or the command line sets it up; the engine owns no rules.
struct ArchiveHooks {
    // After the deletion pass of a completed mirror run.
    std::function<void(const RunSoFar&)> after_mirror_run;
    // Asked when a copy would leave less than `reserve_bytes` free: frees what the rules allow
    // towards `bytes` and returns what it freed.
    std::function<std::int64_t(const RunSoFar&, std::int64_t bytes)> make_room;
    std::int64_t reserve_bytes = 0;
    // The backup disk's free bytes, nothing when unknown; the file system's answer when unset.
    std::function<std::optional<std::int64_t>(const std::filesystem::path& root)> free_space;
};

}  // namespace tamsel
