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
    // Waits up to `timeout` for an event; for readers that have nothing else to do meanwhile.
    std::optional<WorkerEvent> wait_pop(std::chrono::milliseconds timeout);

private:
    std::optional<WorkerEvent> pop_locked();

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<WorkerEvent> events_;
};

}  // namespace tamsel
