#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "archive/version_index.h"

namespace tamsel::archive {

inline constexpr const char* INDEX_STOPPED_TEXT = "已停止读取备份";

// The version index of a backup root: mirror/, new_only/ and every dated folder of
// archive/changed/ and archive/deleted/ walked once, the journal read once. Partial copies,
// links to folders and folders that are links are passed over. Throws tamsel::ValueError
// with a finished message when the root can't be read, and with INDEX_STOPPED_TEXT
// ("已停止读取备份") once `stop` is set.
VersionIndex index_backup_root(const std::filesystem::path& root, const std::atomic<bool>* stop = nullptr);

// "无法读取备份根目录：{root}"
std::string unreadable_root_text(const std::filesystem::path& root);

}  // namespace tamsel::archive
