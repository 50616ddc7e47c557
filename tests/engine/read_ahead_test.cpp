#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/read_ahead.h"

using namespace tamsel;

namespace {

// Facts that name the file they were read for, so a mix-up shows.
SourceFacts facts_naming(std::size_t file) {
    SourceFacts facts;
    facts.found.exists = true;
    facts.found.stamp = platform::FileStamp{0, file};
    return facts;
}

}  // namespace

TEST(SourceReadAhead, EachFileGetsItsOwnFactsAlsoAcrossGapsWiderThanItsWindow) {
    constexpr std::size_t COUNT = 5000;
    std::atomic<std::size_t> reads{0};
    SourceReadAhead ahead(COUNT, [&](std::size_t file) {
        ++reads;
        return facts_naming(file);
    });
    // Passing over many files at once must free their room, or the reader would wait forever.
    const std::vector<std::size_t> taken{0, 1, 2, 700, 701, 2000, 4999};
    for (const std::size_t file : taken) {
        EXPECT_EQ(ahead.take(file).found.stamp->size, file);
    }
    EXPECT_LE(reads.load(), COUNT);
}

// Pauses longer than a waiter looks before it sleeps: in the first half the reader is the
// slow side and the taker sleeps for facts, in the second half the taker is slow and the
// reader sleeps for room. A lost wake-up hangs here.
TEST(SourceReadAhead, SleepingOnEitherSideIsAlwaysWoken) {
    constexpr std::size_t COUNT = 3000;
    constexpr std::size_t HALF = COUNT / 2;
    SourceReadAhead ahead(COUNT, [](std::size_t file) {
        if (file < HALF && file % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return facts_naming(file);
    });
    for (std::size_t file = 0; file < COUNT; ++file) {
        if (file >= HALF && file % 300 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(ahead.take(file).found.stamp->size, file);
    }
}

TEST(SourceReadAhead, EndsWhileItsReaderWaitsForRoom) {
    std::atomic<std::size_t> reads{0};
    {
        SourceReadAhead ahead(100000, [&](std::size_t file) {
            ++reads;
            return facts_naming(file);
        });
        EXPECT_EQ(ahead.take(3).found.stamp->size, 3u);
    }
    // Bounded by its window, not by the count.
    EXPECT_LT(reads.load(), 1000u);
}

TEST(SourceReadAhead, NothingToReadIsFine) {
    SourceReadAhead ahead(0, [](std::size_t file) { return facts_naming(file); });
}
