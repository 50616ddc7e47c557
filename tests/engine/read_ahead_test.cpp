#include <gtest/gtest.h>

#include <atomic>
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
