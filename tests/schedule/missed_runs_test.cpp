/*
 * Checks plan_missed_a_run against a table of plans, last starts and current times, all read as
 * local times by the fixture's at. Each row names the rule it pins: a slot between the last start
 * and now is missed, a slot not yet due or on an unselected weekday is not, and several missed
 * slots still give one true. A second test pins the gap that looks_like_a_resume treats as waking
 * from sleep.
 */
#include <gtest/gtest.h>

#include "schedule/missed_runs.h"
#include "shanghai_time.h"

using namespace tamsel;
using namespace tamsel::testing;

namespace {

// One table row; name is also the test's suffix, via the lambda at the end of the instantiation.
struct MissedCase {
    std::string name;
    PlanForm plan;
    std::optional<std::string> last_start;  // local time; none: no run recorded
    std::string now;                        // 2026-12-14 is a Monday
    bool missed;
};

class MissedRuns : public ShanghaiTime, public ::testing::WithParamInterface<MissedCase> {};

TEST_P(MissedRuns, ASlotBetweenTheLastStartAndNowIsMissed) {
    const MissedCase& c = GetParam();
    std::optional<std::chrono::system_clock::time_point> last;
    // With no recorded start the call gets no time, which the table expects to report nothing
    // missed.
    if (c.last_start) last = at(*c.last_start);
    EXPECT_EQ(plan_missed_a_run(c.plan, last, at(c.now)), c.missed);
}

// Interval rows: with a two-hour interval and last start 05:00, the 07:00 run is due at exactly
// now and counts as missed; from 05:30 it falls at 07:30, still ahead.
INSTANTIATE_TEST_SUITE_P(
    Table, MissedRuns,
    ::testing::Values(
        MissedCase{"OffAtTheSlot", plan_on("1111111", {"23:00"}), "2026-12-14 22:00:00", "2026-12-15 08:00:00", true},
        MissedCase{"RanAfterTheSlot", plan_on("1111111", {"23:00"}), "2026-12-14 23:00:05", "2026-12-15 08:00:00", false},
        MissedCase{"SlotStillAhead", plan_on("1111111", {"23:00"}), "2026-12-15 07:00:00", "2026-12-15 08:00:00", false},
        MissedCase{"WeekdayNotSelected", plan_on("0100000", {"23:00"}), "2026-12-14 22:00:00", "2026-12-15 08:00:00", false},
        MissedCase{"AWeekAwayStillOneRun", plan_on("1000000", {"09:00"}), "2026-12-01 10:00:00", "2026-12-16 08:00:00", true},
        MissedCase{"SecondSlotMissed", plan_on("1111111", {"06:00", "12:00"}), "2026-12-15 07:00:00", "2026-12-15 13:00:00", true},
        MissedCase{"NeverRanCountsAsNothing", plan_on("1111111", {"23:00"}), std::nullopt, "2026-12-15 08:00:00", false},
        MissedCase{"IntervalPassed", plan_on("0000000", {}, "02:00:00"), "2026-12-15 05:00:00", "2026-12-15 07:00:00", true},
        MissedCase{"IntervalNotYet", plan_on("0000000", {}, "02:00:00"), "2026-12-15 05:30:00", "2026-12-15 07:00:00", false},
        MissedCase{"ZeroIntervalNever", plan_on("0000000", {}, "00:00:00"), "2026-12-01 05:00:00", "2026-12-15 07:00:00", false},
        MissedCase{"BadTimeMissesNothing", plan_on("1111111", {"25:00"}), "2026-12-14 05:00:00", "2026-12-15 07:00:00", false}),
    [](const auto& info) { return info.param.name; });

// The rows fit a jump of the first argument less the second, against a limit of twice the third
// plus 60 s: 69 - 3 = 66 is not beyond 2 x 3 + 60 = 66, 70 - 3 = 67 is, and with a third of 100 s
// the jump 200 - 3 = 197 stays under 260.
TEST(LooksLikeAResume, OnlyAJumpBeyondTwoChecksAndAMinuteCounts) {
    using namespace std::chrono;
    EXPECT_FALSE(looks_like_a_resume(seconds(3), seconds(3), seconds(3)));
    EXPECT_FALSE(looks_like_a_resume(seconds(69), seconds(3), seconds(3)));  // 66 s jump: at the limit
    EXPECT_TRUE(looks_like_a_resume(seconds(70), seconds(3), seconds(3)));
    EXPECT_TRUE(looks_like_a_resume(hours(8), seconds(3), seconds(3)));
    EXPECT_FALSE(looks_like_a_resume(seconds(200), seconds(3), seconds(100)));
}

}  // namespace
