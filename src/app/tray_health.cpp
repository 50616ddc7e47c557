/*
 * Turns run history and status flags into the tray's health state, its tooltip and the stale
 * warning text. History is searched from the back, so the last matching entry counts as the
 * newest. Two kinds of day count are used: whole 24-hour spans for staleness, and differences
 * between local calendar dates for the tooltip.
 */
#include "app/tray_health.h"

#include <algorithm>
#include <ctime>

#include "common/local_time.h"

namespace tamsel {

namespace {

using std::chrono::system_clock;
constexpr std::int64_t DAY_SECONDS = 24 * 60 * 60;

system_clock::time_point at(std::int64_t epoch_seconds) { return system_clock::from_time_t(epoch_seconds); }

std::string run_date(const RunHistoryEntry& run) { return format_local_time(at(run.end), "%Y-%m-%d %H:%M"); }

// Calendar days between the local dates of two moments.
std::int64_t local_days_between(system_clock::time_point earlier, system_clock::time_point later) {
    const auto day_number = [](system_clock::time_point moment) -> std::int64_t {
        std::optional<std::tm> local = to_local_tm(system_clock::to_time_t(moment));
        // A moment the local calendar cannot represent counts as day 0.
        if (!local) return 0;
        local->tm_hour = 12;  // noon: a daylight-saving shift never moves it to another day
        local->tm_min = local->tm_sec = 0;
        local->tm_isdst = -1;
        // mktime turns the local noon back into epoch seconds, and dividing by a day gives a
        // number that rises by one per local date; 23:50 on one day and 00:10 on the next
        // therefore differ by 1.
        return static_cast<std::int64_t>(std::mktime(&*local)) / DAY_SECONDS;
    };
    return day_number(later) - day_number(earlier);
}

template <typename Keep>
const RunHistoryEntry* newest(const std::vector<RunHistoryEntry>& history, Keep keep) {
    const auto found = std::find_if(history.rbegin(), history.rend(), keep);
    return found == history.rend() ? nullptr : &*found;
}

}  // namespace

TrayHealth tray_health(const HealthFacts& facts) {
    // The checks run in precedence order, so a running backup hides every other state, and errors
    // show only when nothing above them applies.
    if (facts.running) return TrayHealth::Running;
    if (facts.disk_missing) return TrayHealth::DiskMissing;
    if (facts.last_run && !facts.last_run->finished) return TrayHealth::NotCompleted;
    if (facts.stale) return TrayHealth::Stale;
    if (facts.last_run && facts.last_run->errors > 0) return TrayHealth::Errors;
    return TrayHealth::Well;
}

const RunHistoryEntry* last_completed_run(const std::vector<RunHistoryEntry>& history) {
    return newest(history, [](const RunHistoryEntry& run) { return run.finished; });
}

const RunHistoryEntry* last_successful_run(const std::vector<RunHistoryEntry>& history) {
    return newest(history, [](const RunHistoryEntry& run) { return run.finished && run.errors == 0; });
}

std::int64_t days_without_completed_run(const std::vector<RunHistoryEntry>& history,
                                        std::optional<system_clock::time_point> plan_switched_on,
                                        system_clock::time_point watching_since, system_clock::time_point now) {
    std::optional<system_clock::time_point> since = plan_switched_on;
    if (const RunHistoryEntry* completed = last_completed_run(history)) {
        // Keeps the later of the plan's switch-on and the last completed run's end; without a
        // switch-on time, the run's end alone is used.
        since = std::max(since.value_or(at(completed->end)), at(completed->end));
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now - since.value_or(watching_since));
    // Truncates to whole days and never goes below 0: 47 hours after since gives 1, and a since in
    // the future gives 0.
    return std::max<std::int64_t>(0, seconds.count() / DAY_SECONDS);
}

std::string health_tooltip(const std::vector<RunHistoryEntry>& history, const std::string& next_run,
                           system_clock::time_point now) {
    std::string last = "从未";
    if (const RunHistoryEntry* success = last_successful_run(history)) {
        const std::int64_t days = local_days_between(at(success->end), now);
        // A success on the same local date, or one dated after now, reads as today.
        last = run_date(*success) + "（" + (days <= 0 ? std::string("今天") : std::to_string(days) + " 天前") + "）";
    }
    return "上次成功备份：" + last + "｜下次：" + next_run;
}

std::string stale_balloon_text(std::int64_t days, const std::vector<RunHistoryEntry>& history) {
    const RunHistoryEntry* completed = last_completed_run(history);
    return "⚠️ 已经 " + std::to_string(days) + " 天没有成功备份（上次：" + (completed ? run_date(*completed) : "从未") +
           "）";
}

}  // namespace tamsel
