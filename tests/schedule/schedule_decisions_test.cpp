/*
 * Table-driven tests of two schedule decisions. due_daily_key is checked under the Shanghai zone
 * fixture: given a plan, a local moment and the set of keys already fired, it returns a
 * "date@HH:MM" key when the moment falls in an enabled slot's minute on a selected weekday, and no
 * key otherwise. interval_decision is checked against a numeric baseline and now in seconds, plus
 * whether a worker is alive. Each row runs under SCOPED_TRACE so a failure names its row, and a
 * refusal is a ValueError whose message is compared with the row's.
 */
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/value_error.h"
#include "schedule/schedule_decisions.h"
#include "shanghai_time.h"

namespace tamsel {
namespace {

using testing::plan_on;
using testing::ShanghaiTime;

// Gives the daily-key test at() from the fixture, so "YYYY-MM-DD HH:MM:SS" texts are read as
// Shanghai local time whatever zone the machine uses.
class DueDailyKey : public ShanghaiTime {};

TEST_F(DueDailyKey, FiresOncePerDateAndMinuteOnSelectedWeekdays) {
    // Expected refusal for an enabled slot holding 25:00; the message quotes the offending text.
    const std::string bad = "固定时刻配置无效：时间格式无效：25:00，请使用 HH:MM";
    // Same two slots as the refusing row, but the bad second slot is switched off to show that
    // disabled slots are not validated.
    PlanForm bad_slot_off = plan_on("0000100", {"10:00", "25:00"});
    bad_slot_off.time_enables[1] = false;
    // Masks run from Monday, so "0000100" selects only the fifth day, which the rows' test day
    // falls on; "0000110" adds the next day, and "1111011" leaves that day out, so its bad time is
    // never read. An empty expected_error means the call must return normally; a matching minute
    // keeps its key through second 59, and a key already in fired suppresses it.
    const struct {
        const char* name;
        PlanForm plan;
        const char* now;
        std::set<std::string> fired;
        std::optional<std::string> expected_key;
        std::string expected_error;
    } rows[] = {
        {"matching minute", plan_on("0000100", {"10:00"}), "2025-03-07 10:00:00", {}, "2025-03-07@10:00", ""},
        {"end of the minute", plan_on("0000100", {"10:00"}), "2025-03-07 10:00:59", {}, "2025-03-07@10:00", ""},
        {"next minute", plan_on("0000100", {"10:00"}), "2025-03-07 10:01:00", {}, std::nullopt, ""},
        {"compared in normal form", plan_on("0000100", {"9:5"}), "2025-03-07 09:05:10", {}, "2025-03-07@09:05", ""},
        {"any slot", plan_on("0000100", {"08:00", "12:00", "10:00"}), "2025-03-07 10:00:00", {}, "2025-03-07@10:00",
         ""},
        {"already fired", plan_on("0000100", {"10:00"}), "2025-03-07 10:00:30", {"2025-03-07@10:00"}, std::nullopt, ""},
        {"fired yesterday", plan_on("0000110", {"10:00"}), "2025-03-08 10:00:00", {"2025-03-07@10:00"},
         "2025-03-08@10:00", ""},
        {"midnight", plan_on("0000110", {"00:00"}), "2025-03-08 00:00:10", {"2025-03-07@00:00"}, "2025-03-08@00:00",
         ""},
        {"weekday not selected ignores a bad time", plan_on("1111011", {"25:00"}), "2025-03-07 10:00:00", {},
         std::nullopt, ""},
        {"no slot enabled", plan_on("1111111", {}), "2025-03-07 10:00:00", {}, std::nullopt, ""},
        {"bad enabled slot stops a matching one", plan_on("0000100", {"10:00", "25:00"}), "2025-03-07 10:00:00", {},
         std::nullopt, bad},
        {"bad switched-off slot ignored", bad_slot_off, "2025-03-07 10:00:00", {}, "2025-03-07@10:00", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            EXPECT_EQ(due_daily_key(row.plan, at(row.now), row.fired), row.expected_key);
            // Reaching this line means no throw, which is right only for rows that expect no
            // message.
            EXPECT_EQ(row.expected_error, "");
        } catch (const ValueError& error) {
            // A throw is right only when the text matches the row exactly, so a row with an empty
            // expected_error fails here too.
            EXPECT_EQ(std::string(error.what()), row.expected_error);
        }
    }
}

// Counting uses baseline + interval: with a baseline of 1000 and "00:30:00" (1800 s), 2799.9 waits
// and 2800.0 fires, so the bound is inclusive. A missing baseline starts the count, a live worker
// or a now before the baseline waits, and " ０:1:0 " reads as 60 s, so 1060 fires.
TEST(IntervalDecisionTable, CountsFromTheBaseline) {
    using D = IntervalDecision;
    // "00:61:00" would be refused if parsed; with the switch off the decision is Off without
    // reading the text.
    PlanForm interval_off = plan_on("0000000", {}, "00:61:00");
    interval_off.interval_enabled = false;
    const struct {
        const char* name;
        PlanForm plan;
        std::optional<double> baseline;
        double now;
        bool worker_alive;
        D expected;
    } rows[] = {
        {"switched off, even with a bad text", interval_off, 0.0, 1e9, false, D::Off},
        {"first check starts the count", plan_on("0000000", {}, "00:30:00"), std::nullopt, 1000.0, true, D::StartCount},
        {"not yet", plan_on("0000000", {}, "00:30:00"), 1000.0, 2799.9, false, D::Wait},
        {"exactly the interval", plan_on("0000000", {}, "00:30:00"), 1000.0, 2800.0, false, D::Fire},
        {"overdue", plan_on("0000000", {}, "00:30:00"), 1000.0, 9000.0, false, D::Fire},
        {"worker alive", plan_on("0000000", {}, "00:30:00"), 1000.0, 9000.0, true, D::Wait},
        {"clock set back", plan_on("0000000", {}, "00:30:00"), 1000.0, 500.0, false, D::Wait},
        {"typed loosely", plan_on("0000000", {}, " ０:1:0 "), 1000.0, 1060.0, false, D::Fire},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(interval_decision(row.plan, row.baseline, row.now, row.worker_alive), row.expected);
    }
}

TEST(IntervalDecisionTable, RejectedTextIsRefusedWithItsMessage) {
    const std::pair<const char*, const char*> rows[] = {
        {" 00:61:00 ", "固定间隔配置无效：间隔格式无效：00:61:00，请使用 HH:MM:SS"},
        // A zero interval would never fire: refused like any other bad interval.
        {"00:00:00", "固定间隔配置无效：备份间隔必须大于 00:00:00。"},
    };
    for (const auto& [text, message] : rows) {
        // The refusal must come out whether or not the worker is alive, so the text is judged
        // before the worker matters.
        for (const bool worker_alive : {false, true}) {
            try {
                interval_decision(plan_on("0000000", {}, text), 1000.0, 9000.0, worker_alive);
                // Returning normally means the bad text was accepted.
                ADD_FAILURE() << "accepted " << text;
            } catch (const ValueError& error) {
                EXPECT_EQ(std::string(error.what()), message);
            }
        }
    }
}

}  // namespace
}  // namespace tamsel
