#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "engine/backup_stats.h"

namespace tamsel {

// What a worker reports: a closed set, so a reader that forgets a kind fails to compile
// instead of waiting for an event that never matches.
namespace event {

struct Log {
    std::string text;
    bool operator==(const Log&) const = default;
};

struct Phase {
    std::string text;
    bool operator==(const Phase&) const = default;
};

struct Progress {
    std::int64_t current = 0;
    std::int64_t total = 0;
    std::string rel_path;
    bool operator==(const Progress&) const = default;
};

struct Stats {
    BackupStats stats;
    bool operator==(const Stats&) const = default;
};

// The run's last event.
struct Finished {
    bool ok = false;
    bool operator==(const Finished&) const = default;
};

}  // namespace event

using EventPayload = std::variant<event::Log, event::Phase, event::Progress, event::Stats, event::Finished>;

// One worker event. `run_id` names the run that sent it, so the window can
// ignore a previous run's late events.
struct WorkerEvent {
    EventPayload payload;
    std::uint64_t run_id = 0;
};

// "log", "phase", "progress", "stats" or "finished", for tests and logs.
std::string_view event_kind(const EventPayload& payload);

}  // namespace tamsel
