#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/archive_hooks.h"
#include "engine/event_queue.h"
#include "engine/run_options.h"

namespace tamsel {

using NowFunction = std::function<std::chrono::system_clock::time_point()>;

// One backup run on a background thread of its own. The thread is detached and
// co-owns everything it touches, so a worker (or the App holding it) may be
// dropped while the run goes on; nothing ever waits for it.
class BackupWorker {
public:
    BackupWorker(std::string src_dir, std::string backup_root, RunOptions options,
                 std::shared_ptr<EventQueue> event_queue,
                 std::optional<std::string> log_file = std::nullopt,
                 NowFunction now = std::chrono::system_clock::now, NowFunction journal_now = {});

    void set_archive_hooks(ArchiveHooks hooks);  // before start
    void start();             // once per worker: runs `run` on a detached thread
    bool is_alive() const;    // true from start until run has returned
    void stop();              // any thread, any number of times
    bool is_stopped() const;
    void run();               // the run itself; tests may call it on their own thread
    std::uint64_t run_id() const;  // unique per worker within the process

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace tamsel
