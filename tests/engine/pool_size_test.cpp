/*
 * Checks pool_size and pool_size_text. pool_size picks how many files to work on at once from the
 * backup target's answer time per access, the core count and a cap. pool_size_text states that
 * size and the time in milliseconds to two places.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/pool_size.h"

using namespace tamsel;
using namespace std::chrono_literals;

namespace {

struct SizeCase {
    const char* name;
    std::chrono::nanoseconds answer;
    unsigned cores;
    int max_jobs;
    std::size_t expected;
};

class PoolSizeTest : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

TEST_P(PoolSizeTest, FollowsTheAnswerTimeTheCoresAndTheCap) {
    const SizeCase& c = GetParam();
    EXPECT_EQ(pool_size(c.answer, c.cores, c.max_jobs), c.expected);
}

// Below 300µs the cores decide, with 0 cores giving 1; from 300µs the size is 16 whatever the
// cores. A cap above 0 lowers the choice but never raises it, e.g. 2ms, 2 cores and cap 40 stays
// 16.
INSTANTIATE_TEST_SUITE_P(Sizes, PoolSizeTest,
                         ::testing::Values(SizeCase{"LocalDiskGetsTheCores", 40us, 4, 0, 4},
                                           SizeCase{"UnknownCoresGiveOne", 40us, 0, 0, 1},
                                           SizeCase{"JustBelowSlow", 299us, 2, 0, 2},
                                           SizeCase{"SlowFromThreeTenthsOfAMillisecond", 300us, 2, 0, 16},
                                           SizeCase{"AShareGetsSixteen", 2ms, 64, 0, 16},
                                           SizeCase{"TheCapHolds", 2ms, 2, 4, 4},
                                           SizeCase{"OneMeansOneAfterAnother", 2ms, 8, 1, 1},
                                           SizeCase{"ACapAboveTheChoiceChangesNothing", 2ms, 2, 40, 16},
                                           SizeCase{"TheCapHoldsOnALocalDisk", 40us, 8, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoolSizeText, NamesTheSizeAndTheAnswerTime) {
    EXPECT_EQ(pool_size_text(16, 1234us), "同时处理的文件数：16（备份盘每次访问约 1.23 毫秒）");
    EXPECT_EQ(pool_size_text(2, 40us), "同时处理的文件数：2（备份盘每次访问约 0.04 毫秒）");
}
