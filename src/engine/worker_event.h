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

// Bytes done of one file that is taking long (a big copy, or its digest in hash mode): sent
// once the file has taken a second, at most five times a second, and not for quick files.
struct FileBytes {
    std::string rel_path;
    std::int64_t done = 0;
    std::int64_t size = 0;
    std::int64_t elapsed_ms = 0;  // since the file's copy or digest began
    bool digest = false;          // reading for a digest rather than copying
    bool operator==(const FileBytes&) const = default;
};

// The run's last event. `end_line` is the run's last log line: "✅ 备份完成。" for a completed
// run, otherwise what ended it ("⛔ 用户中断。", a refusal, the unhandled failure on one line).
struct Finished {
    bool ok = false;
    std::string end_line;
    bool operator==(const Finished&) const = default;
};

}  // namespace event

using EventPayload =
    std::variant<event::Log, event::Phase, event::Progress, event::Stats, event::FileBytes, event::Finished>;

// One worker event. `run_id` names the run that sent it, so the window can
// ignore a previous run's late events.
struct WorkerEvent {
    EventPayload payload;
    std::uint64_t run_id = 0;
};

// "log", "phase", "progress", "stats", "file_bytes" or "finished", for tests and logs.
std::string_view event_kind(const EventPayload& payload);

}  // namespace tamsel
