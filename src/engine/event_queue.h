#pragma once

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

private:
    std::mutex mutex_;
    std::deque<WorkerEvent> events_;
};

}  // namespace tamsel
