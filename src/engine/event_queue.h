#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "engine/worker_event.h"

namespace tamsel {

// Unbounded first-in-first-out queue; the worker puts, the UI thread takes
// without waiting. Safe to use from any thread.
class EventQueue {
public:
    void put(WorkerEvent event);
    std::optional<WorkerEvent> try_pop();
    // Waits up to `timeout` for an event, then takes every event queued, oldest first; for
    // readers that have nothing else to do meanwhile. One lock per batch instead of one per
    // event keeps the reader from contending with the worker on every file.
    std::deque<WorkerEvent> wait_take_all(std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<WorkerEvent> events_;
};

}  // namespace tamsel
