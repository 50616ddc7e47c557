#include "app/cleanup_texts.h"

#include "common/bytes_text.h"

namespace tamsel {

archive::CleanupRules cleanup_rules_of(const CleanupSettings& settings) {
    return {settings.keep_days, settings.keep_versions, settings.max_archive_bytes};
}

std::string cleanup_preview_text(const archive::CleanupPlan& plan) {
    if (plan.removals.empty()) return "按当前规则，没有需要删除的旧版本。";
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
        const std::int64_t unit = std::int64_t{1} << (10 * (4 - i));
        if (bytes % unit == 0) return std::to_string(bytes / unit) + UNITS[i];
    }
    return std::to_string(bytes);
}

}  // namespace tamsel
