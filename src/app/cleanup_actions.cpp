#include "app/app.h"

#include <chrono>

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
    return archive::local_day_text(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
}

}  // namespace

std::filesystem::path App::cleanup_root() const {
    const std::string root = trim_white_space(dst_var.get());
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

std::string App::preview_cleanup(const CleanupSettings& settings) const {
    try {
        const archive::VersionIndex index = archive::index_backup_root(cleanup_root());
        return cleanup_preview_text(archive::plan_cleanup(index, cleanup_rules_of(settings), today_of(clock_.now())));
    } catch (const ValueError& e) {
        return e.what();
    }
}

std::string App::clean_archive_now(const CleanupSettings& settings) {
    try {
        const std::filesystem::path root = cleanup_root();
        if (run_in_progress()) throw ValueError(BUSY_TEXT);
        const std::optional<RunLock> lock = archive::lock_root(root, BUSY_TEXT);
        const std::optional<std::int64_t> hold = archive::standing_hold(root);
        if (hold && !shell_.ask_yes_no("归档清理", archive::hold_text(*hold) + "。确认备份无误，现在清理吗？")) {
            return archive::hold_text(*hold);
        }
        RunJournal journal(root, [this] { return clock_.now(); });
        if (hold) journal.release_cleanup();
        std::string said;
        const archive::CleanupRequest request{root, cleanup_rules_of(settings), today_of(clock_.now()), {}, 0, false};
        archive::clean_archive(request, journal, [&](const std::string& line) {
            said += (said.empty() ? "" : "\n") + line;
        });
        return said.empty() ? "按当前规则，没有需要删除的旧版本。" : said;
    } catch (const ValueError& e) {
        return e.what();
    }
}

}  // namespace tamsel
