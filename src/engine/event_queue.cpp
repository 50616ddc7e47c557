#include "engine/event_queue.h"

namespace tamsel {

void EventQueue::put(WorkerEvent event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    arrived_.notify_one();
}

std::optional<WorkerEvent> EventQueue::try_pop() {
    std::lock_guard lock(mutex_);
    return pop_locked();
}

std::optional<WorkerEvent> EventQueue::wait_pop(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [this] { return !events_.empty(); });
    return pop_locked();
}

std::optional<WorkerEvent> EventQueue::pop_locked() {
    if (events_.empty()) return std::nullopt;
    WorkerEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

}  // namespace tamsel
