#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backup_stats.h"

namespace tamsel::archive {

// The share, in whole percent, of the files a run looked at that it replaced or deleted, when
// that share is large enough to hold archive cleanup: over 30 % and at least 10 files, a sign
// of mass damage (ransomware, a disk gone bad) whose only good copies may be in the archive.
std::optional<std::int64_t> mass_change_percent(const BackupStats& counters);

// The hold the journal of `root` records and no later release has lifted: its percent.
std::optional<std::int64_t> standing_hold(const std::filesystem::path& root);

// "归档清理已暂停：上次运行替换或删除了 {p}% 的文件"
std::string hold_text(std::int64_t percent);

// Whether a run's log line is that text.
bool is_hold_text(std::string_view line);

}  // namespace tamsel::archive
