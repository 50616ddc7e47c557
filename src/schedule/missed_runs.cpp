/*
 * Decides, after a gap in checking, whether the plan skipped a run. plan_missed_a_run walks the
 * local days from a week back to today and asks whether any enabled daily slot on a selected
 * weekday fell strictly between the last start and now. It then asks whether a whole interval has
 * elapsed since the last start. A ValueError from either text validator turns the answer into
 * false. looks_like_a_resume is separate and only compares the wall-clock and monotonic elapsed
 * times.
 */
#include "schedule/missed_runs.h"

#include <cstdint>
#include <string>

#include "common/value_error.h"
#include "schedule/local_calendar.h"
#include "schedule/time_texts.h"

namespace tamsel {

namespace {

using TimePoint = std::chrono::system_clock::time_point;
using namespace schedule_detail;

// A week back is enough: any selected weekday comes round within it.
constexpr int DAYS_LOOKED_BACK = 7;

// Builds the moment of a validated HH:MM time on the given local day; the normal form is
// zero-padded, so offsets 0 and 3 always hold the fields. tm_isdst = -1 lets the conversion pick
// daylight saving for that date, and a time that can't be formed gives nothing.
std::optional<TimePoint> slot_on(const std::tm& day, const std::string& normal_time) {
    std::tm moment = day;
    moment.tm_hour = std::stoi(normal_time.substr(0, 2));
    moment.tm_min = std::stoi(normal_time.substr(3, 2));
    moment.tm_sec = 0;
    moment.tm_isdst = -1;
    const std::optional<std::time_t> seconds = local_moment(moment);
    if (!seconds) return std::nullopt;
    return std::chrono::system_clock::from_time_t(*seconds);
}

bool daily_slot_missed(const PlanForm& plan, TimePoint last_start, TimePoint now) {
    const std::optional<std::tm> today = local_tm_of(now);
    if (!today) return false;
    // back runs from 7 down to 0, so eight days are visited and the same weekday last week is
    // covered; the first matching slot ends the search since only a yes or no is wanted.
    for (int back = DAYS_LOOKED_BACK; back >= 0; --back) {
        const std::tm day = local_day_after(*today, -back);
        if (!plan.days[static_cast<std::size_t>(monday_based_weekday(day))]) continue;
        for (std::size_t slot = 0; slot < plan.times.size(); ++slot) {
            if (!plan.time_enables[slot]) continue;
            const std::optional<TimePoint> at = slot_on(day, validate_time_text(plan.times[slot]));
            // Both bounds are strict: a slot exactly at the last start is that run itself, and a
            // slot at exactly now is not counted.
            if (at && *at > last_start && *at < now) return true;
        }
    }
    return false;
}

bool interval_missed(const PlanForm& plan, TimePoint last_start, TimePoint now) {
    if (!plan.interval_enabled) return false;
    const std::int64_t seconds = hhmmss_to_seconds(validate_interval_text(plan.interval_text));
    // Example: interval 00:30:00 is 1800 s; a last start at 08:00 and now at 08:30 counts as
    // missed, while 08:29:59 does not.
    return seconds > 0 && now - last_start >= std::chrono::seconds(seconds);
}

}  // namespace

bool plan_missed_a_run(const PlanForm& plan, std::optional<TimePoint> last_run_start, TimePoint now) {
    if (!last_run_start) return false;
    try {
        return daily_slot_missed(plan, *last_run_start, now) || interval_missed(plan, *last_run_start, now);
    } catch (const ValueError&) {
        return false;
    }
}

bool looks_like_a_resume(std::chrono::system_clock::duration wall_elapsed,
                         std::chrono::steady_clock::duration awake_elapsed, std::chrono::seconds check_interval) {
    const auto slept = std::chrono::duration_cast<std::chrono::seconds>(wall_elapsed) -
                       std::chrono::duration_cast<std::chrono::seconds>(awake_elapsed);
    // Example: a 30 s check interval gives a threshold of 120 s, so 10 min of wall time against 1
    // min awake (540 s slept) counts as a resume.
    return slept > 2 * check_interval + std::chrono::seconds(60);
}

}  // namespace tamsel
