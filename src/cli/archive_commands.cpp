/*
 * Runs the versions, history and restore commands on a backup root. Each command does its work
 * inside one try and turns a ValueError into a refusal, printed as text or JSON as chosen. The
 * restore checks the as-of time and the target, takes the run lock, indexes the root, picks what
 * to restore and prepares the target folder. Only then does it install the stop signals and
 * restore, reporting failures on stderr and the outcome on stdout.
 */
#include "cli/archive_commands.h"

#include <chrono>
#include <iostream>

#include "archive/as_of.h"
#include "archive/local_day.h"
#include "archive/restore.h"
#include "archive/restore_target.h"
#include "archive/root_reader.h"
#include "archive/run_summaries.h"
#include "cli/archive_output.h"
#include "cli/stop_signals.h"
#include "cli/terminal.h"
#include "common/path_text.h"
#include "common/value_error.h"

namespace fs = std::filesystem;

namespace tamsel::cli {

namespace {

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// "正在恢复 done/total" on a terminal, at most ten times a second.
class RestoreProgress {
public:
    void update(std::size_t done, std::size_t total) {
        const auto now = std::chrono::steady_clock::now();
        // Nothing is drawn when stderr is not a terminal, so redirected output gets no control
        // codes. An update within 100 ms of the last draw is dropped, so the final count may never
        // be drawn.
        if (!enabled_ || now - last_draw_ < std::chrono::milliseconds(100)) return;
        last_draw_ = now;
        // "\r" returns to the start of the line and ESC[K erases it, so each draw overwrites the
        // previous one.
        std::cerr << "\r\033[K正在恢复 " << done << "/" << total << std::flush;
        shown_ = true;
    }
    void clear() const {
        // Erases the line only if something was drawn, so the lines that follow start clean.
        if (shown_) std::cerr << "\r\033[K" << std::flush;
    }

private:
    bool enabled_ = stderr_is_terminal();
    bool shown_ = false;
    std::chrono::steady_clock::time_point last_draw_{};
};

// The part of the backup to restore: all of it, or an existing file or folder named safely.
std::string chosen_part(const archive::VersionIndex& index, const std::optional<std::string>& path) {
    if (!path) return {};
    const std::string part = without_trailing_slashes(*path);
    // Called only for its refusal: a path with "..", a root or a name this system can't hold
    // throws before the index is searched.
    archive::checked_components(part);
    if (index.find(part) == nullptr && !index.is_folder(part)) throw ValueError("备份中没有这个路径：" + part);
    return part;
}

}  // namespace

int run_versions_command(const VersionsOptions& options) {
    try {
        const archive::VersionIndex index = archive::index_backup_root(path_from_utf8(options.dst));
        const std::string path = without_trailing_slashes(options.path);
        const archive::VersionIndex::File* file = index.find(path);
        if (file == nullptr) {
            // A path that is a folder gets its own refusal, distinct from a path the backup lacks.
            throw ValueError(index.is_folder(path) ? "这是一个文件夹，不是文件：" + path : "备份中没有这个文件：" + path);
        }
        if (options.json) {
            std::cout << versions_json(file->second) << std::endl;
        } else {
            std::cout << versions_text(file->first, file->second) << std::flush;
        }
        return 0;
    } catch (const ValueError& e) {
        return refuse(e.what(), options.json);
    }
}

int run_history_command(const HistoryOptions& options) {
    try {
        const auto runs = archive::read_run_summaries(path_from_utf8(options.dst), options.limit);
        std::cout << (options.json ? history_json(runs) + "\n" : history_text(runs)) << std::flush;
        return 0;
    } catch (const ValueError& e) {
        return refuse(e.what(), options.json);
    }
}

int run_restore_command(const RestoreOptions& options) {
    try {
        // The as-of text is parsed first, so a bad time is refused before the root is touched.
        const std::optional<std::int64_t> t_ms =
            options.as_of ? std::optional(archive::parse_local_time_text(*options.as_of)) : std::nullopt;
        const fs::path root = path_from_utf8(options.dst);
        const fs::path to = path_from_utf8(options.to);
        // The target is checked before the lock is taken and before anything is created.
        archive::refuse_target_inside_root(root, to);
        // The lock lives until the function returns, covering the indexing and the whole restore.
        const std::optional<RunLock> lock = archive::lock_for_restore(root);
        const archive::VersionIndex index = archive::index_backup_root(root);
        const archive::AsOfSelection selection = archive::select_as_of(index, chosen_part(index, options.path), t_ms);
        archive::prepare_empty_folder(to);

        // Stop signals are installed only once every refusal check has passed.
        install_stop_signals();
        RestoreProgress progress;
        archive::RestoreRequest request;
        request.root = root;
        request.base = to;
        request.stop = stop_flag();
        request.on_file = [&](std::size_t done, std::size_t total) { progress.update(done, total); };
        const RestoreOutcome outcome{archive::restore_items(request, selection.items), selection.undated};
        // Cleared before the failure lines go to stderr, so no progress text is left in front of
        // them.
        progress.clear();

        for (const archive::RestoreFailure& failure : outcome.result.failures) {
            std::cerr << "⚠️ 恢复失败：" << failure.text() << "\n";
        }
        if (outcome.result.stopped) std::cerr << "⛔ " << RESTORE_STOPPED_TEXT << "\n";
        std::cout << (options.json ? restore_json(outcome) : restore_text(outcome)) << std::endl;
        // The exit status comes from the whole outcome, including failures and a stop.
        return restore_exit_status(outcome);
    } catch (const ValueError& e) {
        return refuse(e.what(), options.json);
    }
}

}  // namespace tamsel::cli
