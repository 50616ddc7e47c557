/*
 * Tests the tray health rules: tray_health picks one state from the facts by precedence, and the
 * text helpers build the tooltip and the stale warning from run history. Times are built with
 * local_time, under a fixed Shanghai time zone, so the formatted dates do not depend on the
 * machine running the test.
 */
#include <gtest/gtest.h>

#include "app/tray_health.h"
#include "app_fakes.h"
#include "tree_fixture.h"

namespace tamsel::testing {
namespace {

using std::chrono::hours;

// A history entry with only the finished flag and error count set; every other field keeps its
// default.
RunHistoryEntry run(bool finished, std::int64_t errors = 0) {
    RunHistoryEntry entry;
    entry.finished = finished;
    entry.errors = errors;
    return entry;
}

// The rows give the order Running, DiskMissing, NotCompleted, Stale, Errors, Well. The first flag
// wins over everything, and the second wins unless the first is set. With the last flag set, an
// unfinished run gives NotCompleted and a finished one with errors gives Stale. Errors alone give
// Errors, and empty facts give Well.
TEST(TrayHealth, TheStrongerStateWins) {
    const RunHistoryEntry success = run(true), with_errors = run(true, 2), broken = run(false);
    struct Case {
        HealthFacts facts;
        TrayHealth expected;
    };
    const Case cases[] = {
        {{}, TrayHealth::Well},
        {{false, false, &success, false}, TrayHealth::Well},
        {{false, false, &with_errors, false}, TrayHealth::Errors},
        {{false, false, &with_errors, true}, TrayHealth::Stale},
        {{false, false, &broken, true}, TrayHealth::NotCompleted},
        {{false, true, &broken, true}, TrayHealth::DiskMissing},
        {{true, true, &broken, true}, TrayHealth::Running},
        {{true, false, &success, false}, TrayHealth::Running},
    };
    for (const Case& c : cases) EXPECT_EQ(tray_health(c.facts), c.expected);
}

class HealthTextTest : public ::testing::Test {
protected:
    // tzset makes the C library read TZ again so that local_time and the formatting use the pinned
    // zone.
    HealthTextTest() : tz_env_("TZ", SHANGHAI_ZONE) { tzset(); }
    ~HealthTextTest() override { tzset(); }

    // A history entry ending at the given instant, stored as a time_t.
    static RunHistoryEntry ended_at(std::chrono::system_clock::time_point end, bool finished, std::int64_t errors = 0) {
        RunHistoryEntry entry = run(finished, errors);
        entry.end = std::chrono::system_clock::to_time_t(end);
        return entry;
    }

    ScopedEnv tz_env_;
    // All expectations are measured from 08:00 local time on this day.
    const std::chrono::system_clock::time_point now_ = local_time(2026, 12, 16, 8, 0);
};

TEST_F(HealthTextTest, TooltipNamesTheLastSuccessAndItsDayDistance) {
    EXPECT_EQ(health_tooltip({}, "今天 23:00", now_), "上次成功备份：从未｜下次：今天 23:00");
    // Late last night is one calendar day ago, though under 24 hours; errors and broken runs are no success.
    const std::vector<RunHistoryEntry> history{ended_at(local_time(2026, 12, 15, 22, 30), true),
                                               ended_at(local_time(2026, 12, 16, 1, 0), true, 3),
                                               ended_at(local_time(2026, 12, 16, 2, 0), false)};
    // The 01:00 run had errors and the 02:00 one did not finish, so the 22:30 run, 9.5 hours
    // before now, is the latest success.
    EXPECT_EQ(health_tooltip(history, "X", now_), "上次成功备份：2026-12-15 22:30（1 天前）｜下次：X");
    const std::vector<RunHistoryEntry> today{ended_at(local_time(2026, 12, 16, 0, 5), true)};
    EXPECT_EQ(health_tooltip(today, "X", now_), "上次成功备份：2026-12-16 00:05（今天）｜下次：X");
}

// Traced: the completion 121 h back gives 5 days, even though it had errors. A switch-on time 49 h
// back is later, so it gives 2. With no history and no switch-on time, the watching start 24 h
// back gives 1.
TEST_F(HealthTextTest, StaleDaysCountFromTheLaterOfTheLastCompletionAndTheSwitchingOn) {
    const auto watching = now_ - hours(24);
    const std::vector<RunHistoryEntry> history{ended_at(now_ - hours(24 * 5 + 1), true, 4),
                                               ended_at(now_ - hours(1), false)};
    EXPECT_EQ(days_without_completed_run(history, std::nullopt, watching, now_), 5);  // errors still complete
    EXPECT_EQ(days_without_completed_run(history, now_ - hours(49), watching, now_), 2);
    EXPECT_EQ(days_without_completed_run({}, std::nullopt, watching, now_), 1);
    // The date shown is the completion 121 h before now, the one with errors, since a completion
    // counts here.
    EXPECT_EQ(stale_balloon_text(5, history), "⚠️ 已经 5 天没有成功备份（上次：2026-12-11 07:00）");
    EXPECT_EQ(stale_balloon_text(1, {}), "⚠️ 已经 1 天没有成功备份（上次：从未）");
}

}  // namespace
}  // namespace tamsel::testing
