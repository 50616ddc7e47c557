/*
 * Turns the cleanup form into CleanupSettings and CleanupRules, and turns a plan or a size back
 * into text for the window. Size entries are trimmed, and a blank one becomes 0, meaning no limit.
 */
#include "app/cleanup_texts.h"

#include "common/bytes_text.h"
#include "schedule/white_space.h"

namespace tamsel {

archive::CleanupRules cleanup_rules_of(const CleanupSettings& settings) {
    return {settings.keep_days, settings.keep_versions, settings.max_archive_bytes};
}

namespace {

std::int64_t size_of(const std::string& text, const char* entry) {
    const std::string typed = trim_white_space(text);
    // Blank means 0, no limit; any other text goes to parse_size_text, which names the entry.
    return typed.empty() ? 0 : archive::parse_size_text(typed, entry);
}

}  // namespace

CleanupSettings cleanup_settings_of(int keep_days, int keep_versions, const std::string& max_archive,
                                    const std::string& reserve) {
    return CleanupSettings{keep_days, keep_versions, size_of(max_archive, "archive 大小上限"),
                           size_of(reserve, "预留空间")};
}

std::string cleanup_preview_text(const archive::CleanupPlan& plan) {
    // An empty plan gives the fixed text, so oldest_day and newest_day are asked for only when
    // there are removals.
    if (plan.removals.empty()) return NOTHING_TO_CLEAN_TEXT;
    std::string text = "将删除 " + std::to_string(plan.removals.size()) + " 个旧版本，释放 " + bytes_text(plan.bytes()) +
                       "（归档日期 " + plan.oldest_day() + " 至 " + plan.newest_day() + "）";
    if (plan.kept_by_floor > 0) text += "\n另有 " + std::to_string(plan.kept_by_floor) + " 个版本按保留版本数保留";
    for (const archive::Removal& removal : plan.removals) text += "\n" + removal.location;
    return text;
}

std::string size_setting_text(std::int64_t bytes) {
    if (bytes <= 0) return {};
    static constexpr const char* UNITS[] = {"T", "G", "M", "K"};
    for (int i = 0; i < 4; ++i) {
        // i runs from 2^40 (T) down to 2^10 (K). For example, 1572864 is not a whole number of M
        // (1.5), but it is 1536K.
        const std::int64_t unit = std::int64_t{1} << (10 * (4 - i));
        if (bytes % unit == 0) return std::to_string(bytes / unit) + UNITS[i];
    }
    // A size that no K divides stays in plain bytes, e.g. 7 gives "7".
    return std::to_string(bytes);
}

}  // namespace tamsel
