/*
 * Builds the user-facing text lines for the plan: a summary of selected days, slot times, interval
 * and delay; the next expected run; and a skip reason refreshed against the current form. Every
 * function reads the raw PlanForm and validates fields itself, catching ValueError so a bad field
 * shows as a marker or fallback text instead of an exception. The next-run line compares the
 * earliest daily slot still ahead with the interval baseline plus the interval and shows whichever
 * comes first. A pending delayed start overrides both.
 */
#include "schedule/plan_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/local_time.h"
#include "common/value_error.h"
#include "schedule/field_reading.h"
#include "schedule/local_calendar.h"
#include "schedule/time_texts.h"

namespace tamsel {

using schedule_detail::local_day_after;
using schedule_detail::local_moment;
using schedule_detail::local_tm_of;
using schedule_detail::monday_based_weekday;
using schedule_detail::trim_text;

namespace {

constexpr const char* PLAN_OFF_TEXT = "未启用自动计划";
constexpr const char* INVALID_INTERVAL_TEXT = "固定间隔配置无效";
constexpr const char* NO_REASON_TEXT = "无";
constexpr std::array<const char*, 7> WEEKDAY_NAMES{"周一", "周二", "周三", "周四", "周五", "周六", "周日"};

// The separator goes only between parts, so {a, b, c} joined with 、 gives a、b、c; an empty list
// gives an empty string.
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (const auto& part : parts) joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

// The interval as a run would take it: 00:00:00 never fires, so it counts as refused.
bool interval_accepted(const PlanForm& plan) {
    try {
        validate_interval_text(plan.interval_text);
        return true;
    } catch (const ValueError&) {
        return false;
    }
}

// True when no enabled slot is rejected; switched-off slots are never validated, so bad text in a
// disabled slot passes, and all slots off gives true.
bool daily_times_accepted(const PlanForm& plan) {
    for (std::size_t slot = 0; slot < plan.times.size(); ++slot) {
        if (!plan.time_enables[slot]) continue;
        try {
            validate_time_text(plan.times[slot]);
        } catch (const ValueError&) {
            return false;
        }
    }
    return true;
}

bool any_selected(const std::array<bool, 7>& days) {
    return std::any_of(days.begin(), days.end(), [](bool selected) { return selected; });
}

// An item is left out when it would be empty: no selected day, no enabled slot, interval or delay
// off. An invalid enabled slot stays in the list as a marker, and an invalid interval keeps its
// trimmed, quoted text with an invalid tag appended.
std::vector<std::string> summary_items(const PlanForm& plan) {
    std::vector<std::string> items;
    std::vector<std::string> days;
    for (std::size_t day = 0; day < plan.days.size(); ++day) {
        if (plan.days[day]) days.emplace_back(WEEKDAY_NAMES[day]);
    }
    if (!days.empty()) items.push_back("日期：" + join(days, "、"));
    std::vector<std::string> times;
    for (std::size_t slot = 0; slot < plan.times.size(); ++slot) {
        if (!plan.time_enables[slot]) continue;
        try {
            times.push_back(validate_time_text(plan.times[slot]));
        } catch (const ValueError&) {
            times.emplace_back("时间格式有误");
        }
    }
    if (!times.empty()) items.push_back("固定时刻：" + join(times, "、"));
    if (plan.interval_enabled) {
        std::string item = "固定间隔：" + trim_text(plan.interval_text).quoted;
        if (!interval_accepted(plan)) item += "（无效）";
        items.push_back(item);
    }
    if (plan.delay_enabled) items.push_back("触发后延迟：" + trim_text(plan.delay_text).quoted);
    return items;
}

struct Candidate {
    double moment;  // seconds since the epoch
    std::string text;
};

// The enabled slots' valid times as (hour, minute), in slot order.
std::vector<std::pair<int, int>> valid_slot_times(const PlanForm& plan) {
    std::vector<std::pair<int, int>> times;
    for (std::size_t slot = 0; slot < plan.times.size(); ++slot) {
        if (!plan.time_enables[slot]) continue;
        try {
            const std::string normal = validate_time_text(plan.times[slot]);
            // validate_time_text returns zero-padded HH:MM, so the fixed offsets are safe; unlike
            // the summary, invalid slots are silently dropped here.
            times.emplace_back(std::stoi(normal.substr(0, 2)), std::stoi(normal.substr(3, 2)));
        } catch (const ValueError&) {
        }
    }
    return times;
}

// The earliest daily time at or after now, from today up to and including the same weekday next week.
// Days only move forward, so the first day with a time still to come holds the earliest one; among equal
// moments the earlier slot wins, as a stable sort of all candidates would have it.
std::optional<Candidate> earliest_daily_candidate(const PlanForm& plan, std::chrono::system_clock::time_point now) {
    const auto today = local_tm_of(now);
    // With no weekday selected there is no daily candidate, even when slots are enabled.
    if (!today || !any_selected(plan.days)) return std::nullopt;
    const auto times = valid_slot_times(plan);
    // Offsets 0 through 7 cover eight days, so a slot already past today on a weekday selected
    // only once still finds next week's occurrence.
    for (int offset = 0; offset <= 7; ++offset) {
        const std::tm day = local_day_after(*today, offset);
        if (!plan.days[static_cast<std::size_t>(monday_based_weekday(day))]) continue;
        std::optional<std::pair<std::time_t, std::tm>> best;
        for (const auto& [hour, minute] : times) {
            std::tm at = day;
            at.tm_hour = hour;
            at.tm_min = minute;
            at.tm_sec = 0;
            const auto moment = local_moment(at);
            // A slot exactly at now still counts, since only earlier moments are skipped; a moment
            // that can't be formed is skipped too.
            if (!moment || std::chrono::system_clock::from_time_t(*moment) < now) continue;
            // Strict < keeps the earlier slot when two slots give the same moment, for example two
            // slots both at 08:00.
            if (!best || *moment < best->first) best = {{*moment, at}};
        }
        if (best) {
            return Candidate{static_cast<double>(best->first), format_tm(best->second, "%Y-%m-%d %H:%M") + "（固定时刻）"};
        }
    }
    return std::nullopt;
}

// Every fallback result uses now_seconds as its moment, so in next_run_text it beats any daily
// time later than now and its message is what gets shown.
Candidate interval_candidate(const PlanForm& plan, std::optional<double> baseline, double now_seconds) {
    if (!interval_accepted(plan)) return {now_seconds, INVALID_INTERVAL_TEXT};
    // interval_accepted has just validated this same text, so this conversion cannot throw here.
    const std::int64_t interval = hhmmss_to_seconds(plan.interval_text);
    if (!baseline) return {now_seconds, "等待首次固定间隔触发（程序运行后开始计时）"};
    // Example: baseline at 10:00:00 local with interval 00:30:00 gives a moment at 10:30:00.
    const double moment = *baseline + static_cast<double>(interval);
    const auto local = local_tm_of(moment);
    // A sum beyond the calendar's range falls back to the invalid-interval text.
    if (!local) return {now_seconds, INVALID_INTERVAL_TEXT};
    return {moment, format_tm(*local, "%Y-%m-%d %H:%M:%S") + "（固定间隔）"};
}

}  // namespace

std::string plan_summary_text(const PlanForm& plan) {
    if (!plan.enabled) return PLAN_OFF_TEXT;
    const auto items = summary_items(plan);
    // With the plan on but no item to show, a separate not-set message is returned.
    return items.empty() ? "未设置任何计划项" : join(items, "｜");
}

std::string next_run_text(const PlanForm& plan, std::optional<double> interval_baseline,
                          const std::optional<std::string>& pending_source_text,
                          std::chrono::system_clock::time_point now) {
    if (!plan.enabled) return PLAN_OFF_TEXT;
    // A pending delayed start is reported even when no daily or interval candidate exists.
    if (pending_source_text) {
        return "已触发，等待延迟执行（来源：" + *pending_source_text + "）";
    }
    const auto daily = earliest_daily_candidate(plan, now);
    // With the interval off there is no interval candidate at all; with it on but invalid, the
    // candidate sits at now with the invalid text.
    const auto interval = plan.interval_enabled
                              ? std::optional(interval_candidate(plan, interval_baseline, epoch_seconds(now)))
                              : std::nullopt;
    if (!daily && !interval) return "暂无可执行时间，请检查日期/时刻/间隔设置";
    // On equal moments the daily candidate was made first and wins.
    if (daily && (!interval || daily->moment <= interval->moment)) return daily->text;
    return interval->text;
}

std::string refreshed_skip_reason(const PlanForm& plan, const std::string& reason) {
    // rfind starting at position 0 matches only when reason begins with head, making this a prefix
    // test.
    const auto complains_of = [&reason](std::string_view head) { return reason.rfind(head, 0) == 0; };
    // A daily complaint clears once the plan is off or every enabled slot validates; the weekday
    // selection is not consulted.
    if (complains_of(DAILY_COMPLAINT) && (!plan.enabled || daily_times_accepted(plan))) return NO_REASON_TEXT;
    // An interval complaint clears when the plan or the interval is off, or when the text
    // validates; 00:00:00 still fails validation.
    if (complains_of(INTERVAL_COMPLAINT) && (!plan.enabled || !plan.interval_enabled || interval_accepted(plan))) {
        return NO_REASON_TEXT;
    }
    return reason;
}

}  // namespace tamsel
