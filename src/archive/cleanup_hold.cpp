/*
 * Decides whether archive cleanup should pause after a run that replaced or deleted a large share
 * of the files it looked at, finds the pause the journal still records, and builds and recognizes
 * the log line reporting it.
 */
#include "archive/cleanup_hold.h"

#include <variant>

#include "engine/journal_format.h"

namespace tamsel::archive {

std::optional<std::int64_t> mass_change_percent(const BackupStats& counters) {
    const std::int64_t changed = counters.update + counters.deleted;
    const std::int64_t looked_at = changed + counters.skip;
    // Needs at least 10 changes and strictly more than 30 %. For example, 10 changed and 20
    // skipped gives 1000 > 900, so the share counts; 30 changed of 100 gives 3000 <= 3000, so it
    // does not. Since at least 10 files changed, looked_at is never zero below.
    if (changed < 10 || changed * 100 <= looked_at * 30) return std::nullopt;
    // Rounds to the nearest percent by adding half the divisor: (1000 + 15) / 30 = 33.
    return (changed * 100 + looked_at / 2) / looked_at;
}

std::optional<std::int64_t> standing_hold(const std::filesystem::path& root) {
    std::optional<std::int64_t> hold;
    journal::for_each_record(root, [&](journal::Record&& record) {
        // Records are replayed in journal order, so whichever hold or release comes last decides.
        // A release clears the hold, and a later hold sets it again.
        if (const auto* set = std::get_if<journal::CleanupHold>(&record.body)) hold = set->percent;
        if (std::holds_alternative<journal::CleanupRelease>(record.body)) hold.reset();
    });
    return hold;
}

namespace {

constexpr std::string_view HOLD_HEAD = "归档清理已暂停：上次运行替换或删除了 ";

}  // namespace

std::string hold_text(std::int64_t percent) { return std::string(HOLD_HEAD) + std::to_string(percent) + "% 的文件"; }

// Checks only the fixed head and tail, so any number between them matches.
bool is_hold_text(std::string_view line) { return line.starts_with(HOLD_HEAD) && line.ends_with("% 的文件"); }

}  // namespace tamsel::archive
