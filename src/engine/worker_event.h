#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/backup_stats.h"

namespace tamsel {

struct ProgressInfo {
    std::int64_t current = 0;
    std::int64_t total = 0;
    std::string rel_path;

    bool operator==(const ProgressInfo&) const = default;
};

// Payloads: "log" and "phase" carry text, "progress" a ProgressInfo,
// "stats" a BackupStats, "finished" a bool.
using EventPayload = std::variant<std::monostate, std::string, ProgressInfo, BackupStats, bool>;

// One worker event. `run_id` names the run that sent it, so the window can
// ignore a previous run's late events.
struct WorkerEvent {
    std::string kind;
    EventPayload payload;
    std::uint64_t run_id = 0;
};

}  // namespace tamsel
