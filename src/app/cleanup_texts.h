#pragma once

#include <cstdint>
#include <string>

#include "archive/cleanup_plan.h"
#include "archive/cleanup_rules.h"
#include "settings/settings_form.h"

namespace tamsel {

archive::CleanupRules cleanup_rules_of(const CleanupSettings& settings);

// What a cleanup would remove: count, bytes, the oldest and newest archive dates, then the
// locations one a line; or that nothing would go.
std::string cleanup_preview_text(const archive::CleanupPlan& plan);

// A size as the user typed it, read back: the largest of T, G, M, K (base 1024) that divides it
// ("10G", "1536K", "7"); "" for 0, which means no size.
std::string size_setting_text(std::int64_t bytes);

// The cleanup window's texts, the same in both shells.
inline constexpr const char* CLEANUP_WINDOW_TITLE = "归档清理";
inline constexpr const char* KEEP_DAYS_LABEL = "保留天数：";
inline constexpr const char* KEEP_VERSIONS_LABEL = "保留版本数：";
inline constexpr const char* MAX_ARCHIVE_LABEL = "archive 大小上限：";
inline constexpr const char* RESERVE_LABEL = "预留空间：";
inline constexpr const char* NO_DAY_LIMIT_TEXT = "不限";  // the day count's box at 0
inline constexpr const char* SIZE_HINT = "不限（如 200G、512M）";
inline constexpr const char* PREVIEW_BUTTON_TEXT = "预览";
inline constexpr const char* CLEAN_NOW_BUTTON_TEXT = "立即清理";
inline constexpr const char* SAVE_CLEANUP_BUTTON_TEXT = "保存设置";
inline constexpr const char* CLEANUP_REFUSED_TITLE = "提示";
// The largest day or version count the boxes take.
inline constexpr int CLEANUP_COUNT_MAX = 36500;

// The window's form read back: the counts as its boxes hold them, the sizes as typed (blank for
// none). Throws tamsel::ValueError naming the entry for a size it can't read.
CleanupSettings cleanup_settings_of(int keep_days, int keep_versions, const std::string& max_archive,
                                    const std::string& reserve);

inline constexpr const char* NOTHING_TO_CLEAN_TEXT = "按当前规则，没有需要删除的旧版本。";

// Shown in place of the preview while the window's job reads or cleans the archive.
inline constexpr const char* PREVIEWING_TEXT = "正在读取备份，计算将删除的旧版本…";
inline constexpr const char* CLEANING_TEXT = "正在清理旧版本…";

// Said beside the floor while it is 0.
inline constexpr const char* NO_FLOOR_WARNING =
    "保留版本数为 0：旧版本可能全部被删除，已删除文件的最后一份副本也不例外。";

}  // namespace tamsel
