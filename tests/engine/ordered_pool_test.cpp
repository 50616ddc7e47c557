#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "engine/ordered_pool.h"

using namespace tamsel;

namespace {

// The item each slot was last given, so a result read from the wrong slot shows.
struct Slots {
    std::vector<std::size_t> items = std::vector<std::size_t>(OrderedPool::WINDOW);
    std::atomic<std::size_t> calls{0};
};

}  // namespace

// Items that take uneven times finish out of order; each is still worked on once and read
// back as its own, through many turns of the window. Pauses longer than a waiter looks
// before it sleeps (the workers slow, then the taker slow) hang here if a wake-up is lost.
// With one thread, the taker works on every item itself.
TEST(OrderedPool, EveryItemIsWorkedOnOnceAndTakenInOrder) {
    constexpr std::size_t COUNT = 3000;
    for (const std::size_t threads : {std::size_t{1}, std::size_t{6}}) {
        Slots slots;
        OrderedPool pool(COUNT, threads, [&](std::size_t item, std::size_t thread) {
            EXPECT_LT(thread, threads);
            if (item < COUNT / 2 && item % 97 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            slots.items[item % OrderedPool::WINDOW] = item;
            ++slots.calls;
        });
        for (std::size_t item = 0; item < COUNT; ++item) {
            if (item >= COUNT / 2 && item % 500 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ASSERT_TRUE(pool.wait_for(item));
            ASSERT_EQ(slots.items[item % OrderedPool::WINDOW], item);
        }
        pool.stop();
        EXPECT_EQ(slots.calls.load(), COUNT) << threads;
    }
}

// A stop lets the items in flight finish and starts no other; what finished can still be
// read, what never started says so.
TEST(OrderedPool, AStopFinishesTheItemsInFlightAndStartsNoOther) {
    constexpr std::size_t COUNT = 10000;
    std::atomic<bool> release{false};
    std::atomic<std::size_t> started{0};
    std::vector<std::atomic<bool>> worked(COUNT);
    // Three threads of its own; the taker works only while it waits, which it does not here.
    OrderedPool pool(COUNT, 4, [&](std::size_t item, std::size_t) {
        ++started;
        while (!release.load()) std::this_thread::yield();
        worked[item] = true;
    });
    while (started.load() < 3) std::this_thread::yield();
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    pool.stop();
    releaser.join();
    EXPECT_EQ(started.load(), 3u);    // items 0..2 were in flight; no fourth began
    EXPECT_EQ(pool.handed_out(), 6u);  // each thread took one more, and did not start it
    for (std::size_t item = 0; item < pool.handed_out(); ++item) {
        EXPECT_EQ(pool.wait_for(item), item < 3) << item;
        EXPECT_EQ(worked[item].load(), item < 3) << item;
    }
}

// A slow taker holds the threads back to the window, so the results never outrun their slots.
TEST(OrderedPool, NoItemStartsAWindowAheadOfTheTaker) {
    std::atomic<std::size_t> highest{0};
    OrderedPool pool(2000, 8, [&](std::size_t item, std::size_t) {
        std::size_t seen = highest.load();
        while (item > seen && !highest.compare_exchange_weak(seen, item)) {
        }
    });
    ASSERT_TRUE(pool.wait_for(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(highest.load(), OrderedPool::WINDOW - 1);
    for (std::size_t item = 1; item < 2000; ++item) ASSERT_TRUE(pool.wait_for(item));
}
