/*
 * Replays the journal into one summary per run. A run start opens a summary marked as interrupted.
 * File changes of that run then add to its counts, until its end record, if one exists, replaces
 * the counts and the result with the end's own figures. Records of a run whose start was not seen
 * are dropped.
 */
#include "archive/run_summaries.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "archive/root_reader.h"
#include "common/overloaded.h"
#include "common/value_error.h"
#include "engine/journal_format.h"

namespace tamsel::archive {

namespace {

void count_file(RunSummary& run, const std::string& op) {
    // Each op matches at most one counter; an op not listed here is counted nowhere.
    if (op == "new") ++run.new_;
    if (op == "update") ++run.update;
    if (op == "delete") ++run.deleted;
    if (op == "error") ++run.errors;
}

void apply_end(RunSummary& run, const journal::RunEnd& end, const std::string& local) {
    run.end = local;
    run.result = end.result;
    run.new_ = end.new_;
    run.update = end.update;
    run.deleted = end.deleted;
    run.skip = end.skip;
    run.errors = end.errors;
}

}  // namespace

std::vector<RunSummary> read_run_summaries(const std::filesystem::path& backup_root, std::size_t limit) {
    std::error_code error;
    if (!std::filesystem::is_directory(backup_root, error)) throw ValueError(unreadable_root_text(backup_root));
    std::vector<RunSummary> runs;
    std::map<std::string, std::size_t> by_id;
    journal::for_each_record(backup_root, [&](journal::Record&& record) {
        if (const auto* start = std::get_if<journal::RunStart>(&record.body)) {
            // A second start with the same id points the id at the newer summary; the older
            // summary keeps its counts but gets no more records.
            by_id[record.run] = runs.size();
            runs.push_back(RunSummary{record.run, record.local, std::nullopt, start->trigger, INTERRUPTED_RESULT});
            return;
        }
        const auto found = by_id.find(record.run);
        if (found == by_id.end()) return;  // its start line was damaged
        RunSummary& run = runs[found->second];
        std::visit(Overloaded{[&](const journal::FileChange& change) { count_file(run, change.op); },
                              [&](const journal::RunEnd& end) { apply_end(run, end, record.local); },
                              [](const auto&) {}},
                   record.body);
    });
    // Reversing turns record order into newest first, so truncating keeps the newest `limit` runs;
    // a limit of 0 returns none.
    std::reverse(runs.begin(), runs.end());
    if (runs.size() > limit) runs.resize(limit);
    return runs;
}

}  // namespace tamsel::archive
