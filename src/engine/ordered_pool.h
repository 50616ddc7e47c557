#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tamsel {

// Works on items 0..count-1 on `threads` threads, the taker's among them: a bounded number of
// items ahead of the thread that takes the results, which waits for them in increasing order
// and works on items itself while it would wait. Work can overlap while everything it leads
// to is still told in order. Each item goes to one thread once; `work` puts its result in
// slot `item % WINDOW` of the caller's, which stays untouched until the caller waits for a
// later item.
class OrderedPool {
public:
    static constexpr std::size_t WINDOW = 256;
    // `thread` is 0..threads-1, for what each thread keeps of its own, the taker's being
    // threads-1; `work` must not throw.
    using Work = std::function<void(std::size_t item, std::size_t thread)>;

    // Starts threads-1 threads (`threads` at least 1); when the system gives fewer, fewer do
    // the same work.
    OrderedPool(std::size_t count, std::size_t threads, Work work);
    ~OrderedPool();
    OrderedPool(const OrderedPool&) = delete;
    OrderedPool& operator=(const OrderedPool&) = delete;

    // Waits until `item` is worked on, working on later items meanwhile; true when it was,
    // false when the pool stopped before it was. The slots of the items below `item` may then
    // be reused.
    bool wait_for(std::size_t item);
    // Starts no further item and waits for those in flight.
    void stop();
    bool stopped() const { return stopped_; }
    // The items handed to a thread, all of them below this; some may not have started when
    // the pool stopped.
    std::size_t handed_out() const;

private:
    void run_thread(std::size_t thread);
    bool work_on_next();
    template <typename Ready>
    void wait_until(Ready&& ready);
    void wake();

    Work work_;
    std::size_t count_;
    std::size_t taker_;  // the taker's thread number
    std::atomic<std::size_t> next_{0};
    std::atomic<std::size_t> freed_{0};  // items below this have been taken from their slots
    std::vector<std::atomic<std::size_t>> done_;  // per slot: 1 + the item last worked on in it
    std::atomic<bool> stopping_{false};
    bool stopped_ = false;
    // Waiting only: a thread about to sleep says so, and a thread that moves a count wakes
    // sleepers only when there are any, so the lock is otherwise never touched.
    std::mutex mutex_;
    std::condition_variable moved_;
    std::atomic<int> sleepers_{0};
    std::vector<std::thread> threads_;
};

}  // namespace tamsel
