/*
 * Builds the hooks a backup run calls. After a mirror run, the hook reports a standing hold,
 * records a new hold when the run changed a mass of files, or otherwise cleans by the rules. When
 * space runs short, the make-room hook frees at least the requested bytes unless a hold stands or
 * the run counts as a mass change. Both hooks catch std::exception and turn it into a log line, so
 * a failed cleanup does not propagate out of the hook.
 */
#include "archive/cleanup_hooks.h"

#include <chrono>
#include <exception>

#include "archive/cleanup_hold.h"
#include "archive/cleanup_session.h"
#include "archive/local_day.h"
#include "engine/run_journal.h"

namespace tamsel::archive {

namespace {

std::string today(const NowFunction& now) {
    // now() is turned into milliseconds since the epoch, then into the local "YYYY-MM-DD".
    return local_day_text(std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count());
}

CleanupRequest request_for(const RunSoFar& run, const CleanupRules& rules, const NowFunction& now) {
    // The copies this run archived are spared, so cleanup never removes them; at_least 0 and
    // dry_run false ask for everything the rules allow.
    return CleanupRequest{run.backup_root, rules, today(now), locations_in(run.backup_root, run.archived), 0, false};
}

void after_mirror_run(const RunSoFar& run, const CleanupRules& rules, const NowFunction& now) {
    try {
        // The standing hold is checked first, so a second hold is never recorded on top of it; the
        // log line repeats the older percent.
        if (const std::optional<std::int64_t> hold = standing_hold(run.backup_root)) return run.log(hold_text(*hold));
        if (const std::optional<std::int64_t> percent = mass_change_percent(run.counters)) {
            run.journal.hold_cleanup(*percent);
            return run.log(hold_text(*percent));
        }
        clean_archive(request_for(run, rules, now), run.journal, run.log);
    } catch (const std::exception& e) {
        run.log(std::string("⚠️ 归档清理失败：") + e.what());
    }
}

std::int64_t make_room(const RunSoFar& run, const CleanupRules& rules, const NowFunction& now, std::int64_t bytes) {
    try {
        // Frees nothing under a hold or a mass change, but unlike after_mirror_run it records no
        // hold.
        if (mass_change_percent(run.counters) || standing_hold(run.backup_root)) return 0;
        CleanupRequest request = request_for(run, rules, now);
        request.at_least = bytes;
        return clean_archive(request, run.journal, run.log).result.freed;
    } catch (const std::exception& e) {
        run.log(std::string("⚠️ 归档清理失败：") + e.what());
        return 0;
    }
}

}  // namespace

ArchiveHooks cleanup_hooks(const CleanupRules& rules, std::int64_t reserve_bytes, NowFunction now) {
    ArchiveHooks hooks;
    hooks.reserve_bytes = reserve_bytes;
    // With no rule set, the hooks carry only reserve_bytes and both callbacks stay empty.
    if (!rules.any()) return hooks;
    // rules and now are captured by value, so the hooks do not depend on the caller's objects
    // staying alive.
    hooks.after_mirror_run = [rules, now](const RunSoFar& run) { after_mirror_run(run, rules, now); };
    hooks.make_room = [rules, now](const RunSoFar& run, std::int64_t bytes) { return make_room(run, rules, now, bytes); };
    return hooks;
}

}  // namespace tamsel::archive
