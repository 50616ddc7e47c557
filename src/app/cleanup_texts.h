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

// Said beside the floor while it is 0.
inline constexpr const char* NO_FLOOR_WARNING =
    "保留版本数为 0：旧版本可能全部被删除，已删除文件的最后一份副本也不例外。";

}  // namespace tamsel
