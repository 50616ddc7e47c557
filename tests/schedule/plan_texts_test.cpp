/*
 * Pins the user-facing texts built from a plan form: the one-line summary, the next-run line and
 * the cleaning of a stale skip reason. Each test runs a table of named rows under SCOPED_TRACE, so
 * a failure names its row. Plans come from plan_on with a weekday mask (first digit Monday, as the
 * summary rows show), time slots, an interval and a delay. Moments come from the fixture's at and
 * seconds_at, so expected dates depend on its zone.
 */
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "schedule/plan_texts.h"
#include "shanghai_time.h"

namespace tamsel {
namespace {

using testing::plan_on;
using testing::ShanghaiTime;
using namespace std::chrono_literals;

// Everything set yet switched off, so the rows show the off text winning over every other item.
PlanForm plan_off() {
    PlanForm plan = plan_on("1111111", {"10:00"}, "00:30:00", "00:00:10");
    plan.enabled = false;
    return plan;
}

// A switched-off slot holding `text`.
PlanForm with_disabled_slot(PlanForm plan, std::size_t slot, const std::string& text) {
    // Both switches off and the text replaced, so a row can show a switched-off slot is ignored
    // whatever it holds.
    plan.time_enables[slot] = false;
    plan.times[slot] = text;
    return plan;
}

// Items appear in a fixed order, days, times, interval, delay, joined by a separator; times are
// normalised (9:5 becomes 09:05, full-width and other digits are read), while interval and delay
// are only trimmed and shown as typed.
TEST(PlanSummary, ItemsInOrderEachOnlyWhenItApplies) {
    const struct {
        const char* name;
        PlanForm plan;
        std::string expected;
    } rows[] = {
        {"plan off", plan_off(), "未启用自动计划"},
        {"nothing set", plan_on("0000000", {}), "未设置任何计划项"},
        {"example", plan_on("1000100", {"23:00"}, "00:30:00"), "日期：周一、周五｜固定时刻：23:00｜固定间隔：00:30:00"},
        {"weekdays only", plan_on("0000011", {}), "日期：周六、周日"},
        {"times without weekdays", plan_on("0000000", {"9:5", "٠٧:٣٠"}), "固定时刻：09:05、07:30"},
        {"rejected time shown as faulty, switched-off slot left out",
         with_disabled_slot(plan_on("0000000", {"25:00", "x", "8:00"}), 1, "x"), "固定时刻：时间格式有误、08:00"},
        {"interval and delay trimmed but shown as typed", plan_on("0000000", {}, " 01:1:00\u3000", "\u30000:0:10 "),
         "固定间隔：01:1:00｜触发后延迟：0:0:10"},
        {"refused interval marked", plan_on("0000000", {}, " 00:61:00 "), "固定间隔：00:61:00（无效）"},
        {"zero interval marked: it would never fire", plan_on("0000000", {}, "00:00:00"), "固定间隔：00:00:00（无效）"},
        {"full-width colons accepted", plan_on("0000000", {"８：０５"}, "00：30：00"), "固定时刻：08:05｜固定间隔：00：30：00"},
        {"delay alone", plan_on("0000000", {}, nullptr, "00:00:10"), "触发后延迟：00:00:10"},
        {"all four", plan_on("1111111", {"7:05", "7:05"}, "1:0:0", "0:0:0"),
         "日期：周一、周二、周三、周四、周五、周六、周日｜固定时刻：07:05、07:05｜固定间隔：1:0:0｜触发后延迟：0:0:0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(plan_summary_text(row.plan), row.expected);
    }
}

class NextRunText : public ShanghaiTime {};

// Pins the epoch second of one local moment, so the fixture's zone offset is checked before the
// other rows rely on it.
TEST_F(NextRunText, LocalMomentsFollowTheProcessZone) {
    EXPECT_EQ(at("2025-03-07 10:00:00"), std::chrono::system_clock::from_time_t(1741312800));
}

TEST_F(NextRunText, PrecedenceAndEarliestCandidate) {
    const auto friday = at("2025-03-07 10:00:00");  // a Friday
    // The same moment in seconds, the form the baseline takes; rows shift it, friday_s - 600 being
    // 09:50.
    const double friday_s = seconds_at("2025-03-07 10:00:00");
    const std::string waiting = "等待首次固定间隔触发（程序运行后开始计时）";
    const std::string none = "暂无可执行时间，请检查日期/时刻/间隔设置";
    // Worked rows: a 09:50 baseline plus 30 min gives 10:20:00, before a 10:30 slot; an 08:00
    // baseline gives 08:30:00, shown though past; 10:00:00.9 plus 7 s is shown as 10:00:07,
    // seconds cut, not rounded.
    const struct {
        const char* name;
        PlanForm plan;
        std::optional<double> baseline;
        std::optional<std::string> pending;
        std::chrono::system_clock::time_point now;
        std::string expected;
    } rows[] = {
        {"plan off wins over a pending start", plan_off(), friday_s, "托盘立即执行", friday, "未启用自动计划"},
        {"pending start wins over every candidate", plan_on("0000100", {"10:00"}, "00:61:00"), {}, "固定时刻", friday,
         "已触发，等待延迟执行（来源：固定时刻）"},
        {"nothing set", plan_on("0000000", {}), {}, {}, friday, none},
        {"weekdays without times", plan_on("1111111", {}), {}, {}, friday, none},
        {"times without weekdays", plan_on("0000000", {"11:00"}), {}, {}, friday, none},
        {"only rejected or switched-off times", with_disabled_slot(plan_on("1111111", {"25:00", "11:00"}), 1, "11:00"),
         {}, {}, friday, none},
        {"later today", plan_on("0000100", {"23:00"}), {}, {}, friday, "2025-03-07 23:00（固定时刻）"},
        {"earliest slot, not the first", plan_on("0000100", {"23:00", "12:00"}), {}, {}, friday,
         "2025-03-07 12:00（固定时刻）"},
        {"rejected slot skipped", plan_on("0000100", {"25:00", "11:00"}), {}, {}, friday, "2025-03-07 11:00（固定时刻）"},
        {"past time today gives the next selected day", plan_on("1000100", {"09:00"}), {}, {}, friday,
         "2025-03-10 09:00（固定时刻）"},
        {"same weekday next week", plan_on("0000100", {"09:00"}), {}, {}, friday, "2025-03-14 09:00（固定时刻）"},
        {"time equal to the current minute", plan_on("0000100", {"10:00"}), {}, {}, friday + 30s,
         "2025-03-14 10:00（固定时刻）"},
        {"time at exactly now counts", plan_on("0000100", {"10:00"}), {}, {}, friday, "2025-03-07 10:00（固定时刻）"},
        {"across the month end", plan_on("0000010", {"08:00"}), {}, {}, at("2025-02-28 10:00:00"),
         "2025-03-01 08:00（固定时刻）"},
        {"no baseline wins over a sooner daily time", plan_on("0000100", {"10:01"}, "00:30:00"), {}, {}, friday,
         waiting},
        {"invalid interval wins, also without a baseline", plan_on("0000100", {"10:01"}, "00:61:00"), {}, {}, friday,
         "固定间隔配置无效"},
        {"invalid interval wins with a baseline", plan_on("0000000", {}, "abc"), friday_s, {}, friday,
         "固定间隔配置无效"},
        {"interval before a later daily time", plan_on("0000100", {"10:30"}, "00:30:00"), friday_s - 600, {}, friday,
         "2025-03-07 10:20:00（固定间隔）"},
        {"daily time before a later interval", plan_on("0000100", {"10:10"}, "00:30:00"), friday_s - 600, {}, friday,
         "2025-03-07 10:10（固定时刻）"},
        {"overdue interval shows its past moment", plan_on("0000100", {"10:10"}, "00:30:00"), friday_s - 7200, {},
         friday, "2025-03-07 08:30:00（固定间隔）"},
        {"interval seconds are shown", plan_on("0000000", {}, "0:0:7"), friday_s + 0.9, {}, friday,
         "2025-03-07 10:00:07（固定间隔）"},
        {"zero interval is invalid with a baseline", plan_on("0000000", {}, "00:00:00"), friday_s - 600, {}, friday,
         "固定间隔配置无效"},
        {"zero interval is invalid without one", plan_on("0000100", {"10:01"}, "0:0:0"), {}, {}, friday,
         "固定间隔配置无效"},
        {"interval moment beyond the calendar", plan_on("0000000", {}, "100000000000000:00:00"), friday_s, {}, friday,
         "固定间隔配置无效"},
        {"interval moment beyond 64-bit time", plan_on("0000000", {}, "2562047788015215:30:07"), friday_s, {}, friday,
         "固定间隔配置无效"},
        {"equal moments: daily before interval", plan_on("0000100", {"10:30"}, "00:30:00"), friday_s, {}, friday,
         "2025-03-07 10:30（固定时刻）"},
        {"equal moments at now: daily before waiting", plan_on("0000100", {"10:00"}, "00:30:00"), {}, {}, friday,
         "2025-03-07 10:00（固定时刻）"},
        {"daily time a fraction after now: waiting first", plan_on("0000100", {"10:00", "10:05"}, "00:30:00"), {}, {},
         friday - 1ms, waiting},
    };
    // The rows treat the waiting text as a candidate at now: a slot exactly at now beats it on the
    // tie, one 1 ms later loses to it, and a slot in the minute already begun (now plus 30 s) goes
    // to next week.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(next_run_text(row.plan, row.baseline, row.pending, row.now), row.expected);
    }
}

// A stored complaint about the daily times or the interval is replaced by the no-reason text once
// that field is accepted or switched off, or the whole plan is; other reasons, and a run's refusal
// worded differently, stay.
TEST(RefreshedSkipReason, APlanComplaintGivesWayOnceTheFieldIsAccepted) {
    const std::string bad_time = "固定时刻配置无效：时间格式无效：25:00，请使用 HH:MM";
    const std::string bad_interval = "固定间隔配置无效：间隔格式无效：00:6，请使用 HH:MM:SS";
    const std::string zero_interval = "固定间隔配置无效：备份间隔必须大于 00:00:00。";
    // A zero interval that is switched off no longer keeps its complaint.
    PlanForm interval_off = plan_on("0000000", {}, "00:00:00");
    interval_off.interval_enabled = false;
    // Both fields faulty, yet switched off the plan clears the complaint.
    PlanForm plan_switched_off = plan_on("1111111", {"25:00"}, "x");
    plan_switched_off.enabled = false;
    const struct {
        const char* name;
        PlanForm plan;
        std::string reason;
        std::string expected;
    } rows[] = {
        {"daily time still refused", plan_on("1000000", {"25:00"}), bad_time, bad_time},
        {"daily time now accepted", plan_on("1000000", {"23:00"}), bad_time, "无"},
        {"faulty slot switched off", with_disabled_slot(plan_on("1000000", {"8:00"}), 1, "25:00"), bad_time, "无"},
        {"a bad interval does not keep a daily complaint", plan_on("1000000", {"8:00"}, "x"), bad_time, "无"},
        {"interval still half-typed", plan_on("0000000", {}, "00:6"), bad_interval, bad_interval},
        {"interval typed in full", plan_on("0000000", {}, "00:06:00"), bad_interval, "无"},
        {"zero interval still refused", plan_on("0000000", {}, "00:00:00"), zero_interval, zero_interval},
        {"interval switched off", interval_off, zero_interval, "无"},
        {"a bad daily time does not keep an interval complaint", plan_on("1000000", {"25:00"}, "0:1:0"), bad_interval,
         "无"},
        {"plan switched off", plan_switched_off, bad_time, "无"},
        {"other reasons stay", plan_on("0000000", {}, "00:30:00"), "当前已有任务在执行，本次触发已跳过",
         "当前已有任务在执行，本次触发已跳过"},
        {"a run's refusal of the same field stays", plan_on("0000000", {}, "00:30:00"),
         "自动备份读取配置失败：间隔格式无效：x，请使用 HH:MM:SS", "自动备份读取配置失败：间隔格式无效：x，请使用 HH:MM:SS"},
    };
    // Each row passes the stored reason and expects it kept or cleared as named.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refreshed_skip_reason(row.plan, row.reason), row.expected);
    }
}

}  // namespace
}  // namespace tamsel
