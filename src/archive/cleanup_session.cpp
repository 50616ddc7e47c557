/*
 * Runs one archive cleanup. It builds a fresh index of the root, plans removals by the rules,
 * trims the plan when only room is wanted, and carries it out. Each removal that happens is
 * recorded in the journal, and failures and totals go to the log. It also turns a run's archived
 * copy paths into the root-relative locations the planner spares.
 */
#include "archive/cleanup_session.h"

#include <algorithm>

#include "archive/restore_view.h"
#include "archive/root_reader.h"
#include "common/path_text.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

namespace {

// Making room needs only the oldest removals that free `at_least`.
void keep_first_to_free(CleanupPlan& plan, std::int64_t at_least) {
    std::int64_t freed = 0;
    auto end = plan.removals.begin();
    while (end != plan.removals.end() && freed < at_least) freed += (end++)->size;
    plan.removals.erase(end, plan.removals.end());
}

}  // namespace

std::string cleanup_done_text(std::size_t removed, std::int64_t freed) {
    return "🧹 归档清理：删除 " + std::to_string(removed) + " 个旧版本，释放 " + view::size_text(freed);
}

std::string floor_stop_text(const CleanupRules& rules) {
    return "⚠️ 归档仍大于上限 " + view::size_text(rules.max_archive_bytes) + "：剩下的都是各文件最新的 " +
           std::to_string(rules.keep_versions) + " 个版本，按规则保留，未再删除。";
}

std::set<std::string, std::less<>> locations_in(const fs::path& root, const std::vector<fs::path>& copies) {
    std::set<std::string, std::less<>> locations;
    for (const fs::path& copy : copies) {
        std::string text = utf8_from_path(copy.lexically_relative(root));
        // On a platform whose separator is not '/', separators are rewritten so locations match
        // the "/"-separated form the index uses.
        if constexpr (fs::path::preferred_separator != '/') std::replace(text.begin(), text.end(), '\\', '/');
        locations.insert(std::move(text));
    }
    return locations;
}

CleanupReport clean_archive(const CleanupRequest& request, RunJournal& journal, const LogFunction& log) {
    CleanupReport report;
    report.plan = plan_cleanup(index_backup_root(request.root, request.stop), request.rules, request.today, request.spared);
    // Trimming comes before the dry-run return, so a dry run reports the same trimmed plan.
    if (request.at_least > 0) keep_first_to_free(report.plan, request.at_least);
    if (request.dry_run) return report;
    report.result = carry_out_cleanup(request.root, report.plan, [&](const Removal& removal) {
        // Only removals carry_out_cleanup reports as done reach the journal, keyed by the file
        // path and the copy's full path.
        journal.file("removed", path_from_utf8(removal.path), request.root / path_from_utf8(removal.location),
                     removal.size, removal.mtime);
    });
    // Flushed once, after all removals, before the outcome is logged.
    journal.flush();
    for (const std::string& failure : report.result.failures) log("⚠️ 归档清理未能删除：" + failure);
    if (report.result.removed > 0) log(cleanup_done_text(report.result.removed, report.result.freed));
    // The floor warning is left out when making room, since reaching the size limit is not the aim
    // then.
    if (report.plan.stopped_by_floor && request.at_least == 0) log(floor_stop_text(request.rules));
    return report;
}

}  // namespace tamsel::archive
