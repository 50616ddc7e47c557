/*
 * Turns a version index and cleanup rules into the archived copies to remove. Each archived
 * version becomes a candidate, marked when it is among the keep_versions newest of its path (the
 * floor), and candidates are sorted oldest first. The age rule and then the size rule mark
 * candidates gone, never floor ones; floor versions a rule would have taken are counted instead.
 * CleanupPlan's methods sum and date the resulting removals.
 */
#include "archive/cleanup_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <tuple>

namespace tamsel::archive {

namespace {

// An archived version the rules may weigh, with what decides about it.
struct Candidate {
    // These point into the index, so a candidate is valid only while that index lives.
    const Version* version = nullptr;
    const std::string* path = nullptr;
    std::string_view day;
    bool in_floor = false;  // among the keep_versions newest archived versions of its path
};

// Oldest first: by archive date, then by when it left the mirror, then by place.
bool older(const Candidate& a, const Candidate& b) {
    const auto key = [](const Candidate& c) {
        // A version without an until time sorts as time 0, ahead of timed versions of the same
        // day.
        return std::tuple(c.day, c.version->until ? c.version->until->t_ms : 0, std::string_view(c.version->location));
    };
    return key(a) < key(b);
}

std::vector<Candidate> archived_candidates(const VersionIndex& index, std::int64_t keep_versions,
                                           const std::set<std::string, std::less<>>& spared, std::int64_t& total) {
    std::vector<Candidate> candidates;
    for (const auto& [path, versions] : index.files()) {
        std::vector<Candidate> archived;
        for (const Version& version : versions) {
            const std::optional<ArchivedPlace> place = archived_place(version.location);
            // Versions outside the archive, or whose location does not parse, are neither counted
            // nor weighed.
            if (!is_archived(version.area) || !place) continue;
            // The total includes floor and spared versions, since their bytes stay in archive/.
            total += version.size;
            archived.push_back(Candidate{&version, &path, place->day, false});
        }
        // The index lists a path's versions in the order they left the mirror: the newest last.
        const auto floor = static_cast<std::ptrdiff_t>(std::min<std::int64_t>(keep_versions, std::ssize(archived)));
        // The floor is marked before spared versions are dropped, so a spared version can take a
        // floor slot.
        for (auto it = archived.end() - floor; it != archived.end(); ++it) it->in_floor = true;
        for (const Candidate& candidate : archived) {
            // Spared versions never become candidates, although their bytes were already added to
            // total.
            if (!spared.contains(candidate.version->location)) candidates.push_back(candidate);
        }
    }
    std::sort(candidates.begin(), candidates.end(), older);
    return candidates;
}

Removal removal_of(const Candidate& candidate) {
    return Removal{candidate.version->location, *candidate.path, std::string(candidate.day), candidate.version->size,
                   candidate.version->mtime};
}

}  // namespace

std::int64_t CleanupPlan::bytes() const {
    std::int64_t sum = 0;
    for (const Removal& removal : removals) sum += removal.size;
    return sum;
}

std::string CleanupPlan::oldest_day() const {
    if (removals.empty()) return {};
    // "YYYY-MM-DD" text compares in date order, so the plain string comparison finds the earliest
    // day.
    return std::min_element(removals.begin(), removals.end(), [](auto& a, auto& b) { return a.day < b.day; })->day;
}

std::string CleanupPlan::newest_day() const {
    if (removals.empty()) return {};
    return std::max_element(removals.begin(), removals.end(), [](auto& a, auto& b) { return a.day < b.day; })->day;
}

std::string day_before(std::string_view day, std::int64_t days) {
    const auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        // Reads fixed positions with no checks, so `day` must be well-formed.
        for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (day[i] - '0');
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year(number(0, 4)),
                                           std::chrono::month(static_cast<unsigned>(number(5, 2))),
                                           std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    // Goes through sys_days so month and leap-year borders roll over: day_before("2024-03-01", 1)
    // gives "2024-02-29".
    const std::chrono::year_month_day earlier{std::chrono::sys_days(date) - std::chrono::days(days)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(earlier.year()),
                  static_cast<unsigned>(earlier.month()), static_cast<unsigned>(earlier.day()));
    return text;
}

CleanupPlan plan_cleanup(const VersionIndex& index, const CleanupRules& rules, std::string_view today,
                         const std::set<std::string, std::less<>>& spared) {
    CleanupPlan plan;
    const std::vector<Candidate> candidates =
        archived_candidates(index, rules.keep_versions, spared, plan.archive_bytes);
    std::vector<bool> gone(candidates.size(), false);
    std::vector<bool> counted(candidates.size(), false);  // in kept_by_floor already

    if (rules.keep_days > 0) {
        const std::string cutoff = day_before(today, rules.keep_days);
        // Candidates are sorted by day first, so the loop stops at the first day not before the
        // cutoff. For example, with today 2024-05-10 and keep_days 7 the cutoff is 2024-05-03:
        // 2024-05-02 goes, 2024-05-03 stays. Floor versions are only counted.
        for (std::size_t i = 0; i < candidates.size() && candidates[i].day < cutoff; ++i) {
            (candidates[i].in_floor ? counted : gone)[i] = true;
        }
    }
    // left is what archive/ would still hold after the age rule, spared versions included.
    std::int64_t left = plan.archive_bytes;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (gone[i]) left -= candidates[i].version->size;
    }
    if (rules.max_archive_bytes > 0) {
        // Takes the oldest non-floor candidates until the total is at or under the limit.
        for (std::size_t i = 0; i < candidates.size() && left > rules.max_archive_bytes; ++i) {
            if (gone[i] || candidates[i].in_floor) continue;
            gone[i] = true;
            left -= candidates[i].version->size;
        }
        // Still over: the floor versions the limit would have taken, oldest first.
        std::int64_t would_leave = left;
        // If left is still over the limit, the loop above ran to the end, so every candidate not
        // gone is in the floor.
        plan.stopped_by_floor = left > rules.max_archive_bytes;
        // Simulates taking those floor versions oldest first, only to count them. counted is one
        // flag per candidate, so a version the age rule already counted is not counted twice.
        for (std::size_t i = 0; i < candidates.size() && would_leave > rules.max_archive_bytes; ++i) {
            if (gone[i]) continue;
            would_leave -= candidates[i].version->size;
            counted[i] = true;
        }
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Pushed in candidate order, which keeps the removals oldest first.
        if (gone[i]) plan.removals.push_back(removal_of(candidates[i]));
        if (counted[i]) ++plan.kept_by_floor;
    }
    return plan;
}

}  // namespace tamsel::archive
