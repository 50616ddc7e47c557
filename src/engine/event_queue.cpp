#include "engine/event_queue.h"

namespace tamsel {

void EventQueue::put(WorkerEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
}

std::optional<WorkerEvent> EventQueue::try_pop() {
    std::lock_guard lock(mutex_);
    if (events_.empty()) return std::nullopt;
    WorkerEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

}  // namespace tamsel
