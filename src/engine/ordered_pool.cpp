#include "engine/ordered_pool.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/wait_briefly.h"

namespace tamsel {

OrderedPool::OrderedPool(std::size_t count, std::size_t threads, Work work)
    : work_(std::move(work)), count_(count), taker_(threads - 1), done_(WINDOW) {
    for (std::size_t thread = 0; thread < taker_; ++thread) {
        try {
            threads_.emplace_back([this, thread] { run_thread(thread); });
        } catch (const std::system_error&) {
            break;  // fewer threads do the same work, the taker among them
        }
    }
}

OrderedPool::~OrderedPool() { stop(); }

void OrderedPool::run_thread(std::size_t thread) {
    for (;;) {
        const std::size_t item = next_.fetch_add(1);
        if (item >= count_) return;
        wait_until([&] { return stopping_.load() || item < freed_.load() + WINDOW; });
        if (stopping_.load()) return;
        work_(item, thread);
        done_[item % WINDOW].store(item + 1);
        wake();
    }
}

bool OrderedPool::wait_for(std::size_t item) {
    if (item > freed_.load()) {
        freed_.store(item);
        wake();
    }
    const auto worked_on = [&] { return done_[item % WINDOW].load() == item + 1; };
    while (!stopped_ && !worked_on()) {
        if (!work_on_next()) wait_until(worked_on);
    }
    return worked_on();
}

// The taker works on the next item itself rather than wait idle beside the threads, unless
// that item lies beyond the window or none is left.
bool OrderedPool::work_on_next() {
    std::size_t item = next_.load();
    do {
        if (item >= count_ || item >= freed_.load() + WINDOW) return false;
    } while (!next_.compare_exchange_weak(item, item + 1));
    work_(item, taker_);
    done_[item % WINDOW].store(item + 1);
    return true;
}

void OrderedPool::stop() {
    if (stopped_) return;
    stopping_.store(true);
    {
        const std::lock_guard lock(mutex_);
        moved_.notify_all();
    }
    for (std::thread& thread : threads_) thread.join();
    stopped_ = true;
}

std::size_t OrderedPool::handed_out() const { return std::min(next_.load(), count_); }

// A sleeper counts itself before it reads the counts under the lock, and a waker changes a
// count before it reads the sleepers: one of them always sees the other, so no wake-up is lost.
template <typename Ready>
void OrderedPool::wait_until(Ready&& ready) {
    if (ready_soon(ready)) return;
    std::unique_lock lock(mutex_);
    sleepers_.fetch_add(1);
    moved_.wait(lock, ready);
    sleepers_.fetch_sub(1);
}

void OrderedPool::wake() {
    if (sleepers_.load() == 0) return;
    const std::lock_guard lock(mutex_);
    moved_.notify_all();
}

}  // namespace tamsel
