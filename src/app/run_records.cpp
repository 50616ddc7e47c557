/*
 * Keeps the app's run history. A run record is opened with start time, trigger and root, then
 * closed with outcome, counts, end line and end time. It is held in memory up to HISTORY_KEPT_RUNS
 * and appended to the file beside the settings. A backup root that completed_into reports as used
 * before, but which has since disappeared, makes a run be refused and recorded instead of started.
 */
#include "app/app.h"

#include <filesystem>
#include <system_error>

#include "common/path_text.h"
#include "schedule/white_space.h"

namespace tamsel {

namespace {

std::int64_t epoch_whole_seconds(std::chrono::system_clock::time_point moment) {
    return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
}

bool folder_missing(const std::string& root) {
    std::error_code error;
    // Only a clean "does not exist" counts as missing; an error while checking does not.
    return !std::filesystem::exists(path_from_utf8(root), error) && !error;
}

}  // namespace

RunHistoryEntry App::new_run_record(const std::string& trigger_source, const std::string& dst) const {
    RunHistoryEntry entry;
    entry.start = epoch_whole_seconds(clock_.now());
    entry.trigger = trigger_source;
    entry.root = dst;
    return entry;
}

void App::_load_run_history() { run_history = read_run_history(history_path_beside(config_path_)); }

bool App::_backup_disk_missing() const {
    const std::string root = trim_white_space(dst_var.get());
    // A blank root never counts as a missing disk.
    return !root.empty() && completed_into(run_history, root) && folder_missing(root);
}

// A root never used before is still created by the run; only a known one that vanished is refused.
bool App::_refuse_unplugged_disk(const std::string& dst, const std::string& trigger_source) {
    if (!folder_missing(dst) || !completed_into(run_history, dst)) return false;
    // The refused run still gets its own record, so the history and the last-result line show why
    // nothing ran.
    run_record_ = new_run_record(trigger_source, dst);
    _record_run(false, "❌ 备份盘未连接：" + dst);
    last_result_var.set(run_history.back().end_line);
    return true;
}

void App::_record_run(bool ok, const std::string& end_line) {
    RunHistoryEntry entry = run_record_;
    entry.finished = ok;
    // Without stats, for example on a refused run, the counters keep the values the entry started
    // with.
    if (run_stats_) {
        entry.new_ = run_stats_->new_;
        entry.update = run_stats_->update;
        entry.deleted = run_stats_->deleted;
        entry.skip = run_stats_->skip;
        entry.errors = run_stats_->errors;
    }
    entry.end_line = end_line;
    entry.end = epoch_whole_seconds(clock_.now());
    run_history.push_back(entry);
    if (run_history.size() > HISTORY_KEPT_RUNS) {
        // Drops the oldest entries from the front so that only the newest HISTORY_KEPT_RUNS
        // remain.
        run_history.erase(run_history.begin(), run_history.end() - HISTORY_KEPT_RUNS);
    }
    // The history only informs; a full or read-only settings folder must not break the run's end.
    try {
        append_run_history(history_path_beside(config_path_), entry);
    } catch (...) {
    }
    _refresh_tray_health();
}

}  // namespace tamsel
