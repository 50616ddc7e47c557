#pragma once

#include <filesystem>
#include <string>

#include "archive/version_index.h"

namespace tamsel::archive {

// The version index of a backup root: mirror/, new_only/ and every dated folder of
// archive/changed/ and archive/deleted/ walked once, the journal read once. Partial copies,
// links to folders and folders that are links are passed over. Throws tamsel::ValueError
// with a finished message when the root can't be read.
VersionIndex index_backup_root(const std::filesystem::path& root);

// "无法读取备份根目录：{root}"
std::string unreadable_root_text(const std::filesystem::path& root);

}  // namespace tamsel::archive
