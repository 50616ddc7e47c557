/*
 * Serves the archive cleanup window: previewing what the rules would remove, and cleaning now. The
 * root is read from the destination field and trimmed. Both actions run on the window's
 * BackgroundJob, so reading the archive index stays off the UI thread, and every outcome,
 * including errors, reaches the caller through the CleanupAnswer. Cleaning now refuses while a run
 * is in progress and locks the root. It asks for confirmation when a hold stands. It keeps the
 * lock until the answer is delivered, then refreshes the disk line.
 */
#include "app/app.h"

#include <chrono>
#include <memory>

#include "app/background_job.h"
#include "app/cleanup_texts.h"
#include "archive/cleanup_hold.h"
#include "archive/cleanup_session.h"
#include "archive/local_day.h"
#include "archive/root_lock.h"
#include "archive/root_reader.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/run_journal.h"
#include "schedule/white_space.h"

namespace tamsel {

namespace {

constexpr const char* BUSY_TEXT = "备份正在进行，备份根目录已被锁定；请等备份结束后再清理。";

std::string today_of(std::chrono::system_clock::time_point now) {
    // The day is taken from milliseconds since the epoch, as local_day_text expects.
    return archive::local_day_text(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

BackgroundJob::Finish answering(const CleanupAnswer& answer, std::string text) {
    return [answer, text = std::move(text)] { answer(text); };
}

}  // namespace

std::filesystem::path App::cleanup_root() const {
    const std::string root = trim_white_space(dst_var.get());
    // A blank root becomes a ValueError; callers turn it into an answer or into no hold text.
    if (root.empty()) throw ValueError("请先选择备份根目录。");
    return path_from_utf8(root);
}

std::optional<std::string> App::cleanup_hold_text() const {
    try {
        const std::optional<std::int64_t> hold = archive::standing_hold(cleanup_root());
        return hold ? std::optional(archive::hold_text(*hold)) : std::nullopt;
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

void App::preview_cleanup(BackgroundJob& job, const CleanupSettings& settings, CleanupAnswer answer) const {
    std::filesystem::path root;
    try {
        root = cleanup_root();
    } catch (const ValueError& e) {
        // answer returns void, so its result can be returned directly.
        return answer(e.what());
    }
    job.start(
        [root, rules = cleanup_rules_of(settings), today = today_of(clock_.now()), stop = job.stop_flag(), answer] {
            const archive::VersionIndex index = archive::index_backup_root(root, stop);
            return answering(answer, cleanup_preview_text(archive::plan_cleanup(index, rules, today)));
        },
        answer);
}

void App::clean_archive_now(BackgroundJob& job, const CleanupSettings& settings, CleanupAnswer answer) {
    try {
        const std::filesystem::path root = cleanup_root();
        // A run in progress is refused before any lock is attempted, with the same busy text.
        if (run_in_progress()) throw ValueError(BUSY_TEXT);
        // Shared, as the job's work is copied.
        const auto lock = std::make_shared<const std::optional<RunLock>>(archive::lock_root(root, BUSY_TEXT));
        const std::optional<std::int64_t> hold = archive::standing_hold(root);
        if (hold && !shell_.ask_yes_no("归档清理", archive::hold_text(*hold) + "。确认备份无误，现在清理吗？")) {
            // Declining starts nothing; the lock pointer goes out of scope here.
            return answer(archive::hold_text(*hold));
        }
        // The journal's records carry the time the cleanup was asked for: the clock is the UI thread's.
        const std::chrono::system_clock::time_point now = clock_.now();
        const archive::CleanupRequest request{root, cleanup_rules_of(settings), today_of(now), {}, 0, false,
                                              job.stop_flag()};
        job.start(
            [this, lock, request, release = hold.has_value(), now, answer] {
                RunJournal journal(request.root, [now] { return now; });
                // The hold is released only when one stood and the user confirmed.
                if (release) journal.release_cleanup();
                std::string said;
                archive::clean_archive(request, journal, [&](const std::string& line) {
                    // Lines are joined with newlines, e.g. "a" then "b" gives "a\nb"; no lines
                    // means the nothing-to-clean text.
                    said += (said.empty() ? "" : "\n") + line;
                });
                // The lock goes with the answer, so a run can't slip in before the window has it.
                return [this, lock, finish = answering(answer, said.empty() ? NOTHING_TO_CLEAN_TEXT : said)] {
                    finish();
                    // The disk line is refreshed after cleaning, so it shows the space that was
                    // freed.
                    backup_disk_line_->refresh();
                };
            },
            answer);
    } catch (const ValueError& e) {
        // Errors from the root, the busy check and the steps before the job starts all end here as
        // answers.
        answer(e.what());
    }
}

}  // namespace tamsel
