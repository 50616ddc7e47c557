/*
 * A mutex-guarded deque of worker events: put appends and wakes one waiter, try_pop takes the
 * oldest without blocking, and wait_take_all drains everything in one swap.
 */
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
    if (events_.empty()) return std::nullopt;
    WorkerEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

std::deque<WorkerEvent> EventQueue::wait_take_all(std::chrono::milliseconds timeout) {
    std::deque<WorkerEvent> taken;
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wakeups; on timeout it is still false, and the swap
    // hands back an empty deque.
    arrived_.wait_for(lock, timeout, [this] { return !events_.empty(); });
    taken.swap(events_);
    return taken;
}

}  // namespace tamsel
