#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/archive_hooks.h"
#include "engine/backup_worker.h"
#include "engine/event_queue.h"
#include "engine/run_options.h"

namespace tamsel {

// What a worker is given at construction; fixed before its run starts.
struct RunSetup {
    std::filesystem::path src_dir;
    std::filesystem::path backup_root;
    RunOptions options;
    std::optional<std::filesystem::path> log_file;
    NowFunction now;
    NowFunction journal_now;  // the journal's clock; `now` when unset
    ArchiveHooks archive;
};

// Performs one backup run and reports it as events on `queue`, each tagged with `run_id`.
// `stop` is polled before each file of the copy pass and of the deletion pass.
void run_backup(const RunSetup& setup, EventQueue& queue, std::uint64_t run_id, const std::atomic<bool>& stop);

}  // namespace tamsel
