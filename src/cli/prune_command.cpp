/*
 * Runs an archive cleanup on request. It takes the backup root's lock and refuses when a standing
 * hold is present, unless mass cleanup is allowed or the run is dry. It then opens a journal, runs
 * clean_archive with its lines sent to stderr, and prints the report on stdout as text or JSON. A
 * ValueError from any of these steps becomes the refusal output.
 */
#include "cli/prune_command.h"

#include <chrono>
#include <iostream>

#include "archive/cleanup_hold.h"
#include "archive/cleanup_session.h"
#include "archive/local_day.h"
#include "archive/root_lock.h"
#include "cli/archive_output.h"
#include "common/path_text.h"
#include "common/value_error.h"

namespace tamsel::cli {

namespace {

// Today's local day, taken from the current epoch time in milliseconds.
std::string today() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return archive::local_day_text(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

int run_prune_command(const PruneOptions& options) {
    try {
        const std::filesystem::path root = path_from_utf8(options.dst);
        const std::optional<RunLock> lock =
            archive::lock_root(root, "备份正在进行，备份根目录已被锁定；请等备份结束后再清理。");
        const std::optional<std::int64_t> hold = archive::standing_hold(root);
        if (hold && !options.allow_mass_cleanup && !options.dry_run) {
            throw ValueError(archive::hold_text(*hold) + "。确认备份无误后，加 --allow-mass-cleanup 再清理。");
        }
        RunJournal journal(root, std::chrono::system_clock::now);
        // The hold is released only for a real cleanup; a dry run under a hold leaves it in place.
        if (hold && options.allow_mass_cleanup && !options.dry_run) journal.release_cleanup();
        const archive::CleanupRequest request{root, options.rules, today(), {}, 0, options.dry_run};
        const archive::CleanupReport report =
            archive::clean_archive(request, journal, [](const std::string& line) { std::cerr << line << "\n"; });
        std::cout << (options.json ? prune_json(report, options.dry_run) : prune_text(report, options.dry_run))
                  << std::endl;
        return report.result.failures.empty() ? 0 : 1;
    } catch (const ValueError& e) {
        return refuse(e.what(), options.json);
    }
}

}  // namespace tamsel::cli
