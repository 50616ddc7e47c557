/*
 * Formats the tray balloon texts that close a backup run, built either from the run's counts or
 * from its end line.
 */
#include "app/result_texts.h"

namespace tamsel {

namespace {

std::string balloon_counts(const BackupStats& stats) {
    return "新" + std::to_string(stats.new_) + " 更" + std::to_string(stats.update) + " 删" +
           std::to_string(stats.deleted) + " 错" + std::to_string(stats.errors);
}

std::string with_detail(const std::string& head, const std::string& detail) {
    // An empty detail drops the separator as well, so no trailing colon appears.
    return detail.empty() ? head : head + "：" + detail;
}

}  // namespace

std::string stats_balloon_text(const BackupStats& stats) { return "自动备份完成：" + balloon_counts(stats); }

std::string combined_end_balloon_text(bool ok, const std::string& end_line, const std::optional<BackupStats>& stats) {
    if (!ok) return with_detail("自动备份未完成⚠️", end_line);
    // Counts take priority over the end line whenever stats exist; a failed run never shows
    // counts.
    return with_detail("自动备份已完成✅", stats ? balloon_counts(*stats) : end_line);
}

}  // namespace tamsel
