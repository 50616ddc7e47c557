/*
 * Takes a backup root's run lock for a restore or cleanup and turns each failure into a ValueError
 * message; a read-only file system yields no lock instead of an error.
 */
#include "archive/root_lock.h"

#include <system_error>

#include "archive/root_reader.h"
#include "common/path_text.h"
#include "common/value_error.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

std::optional<RunLock> lock_root(const fs::path& root, const std::string& busy_text) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) throw ValueError(unreadable_root_text(root));
    try {
        std::optional<RunLock> lock = RunLock::try_take(root);
        if (!lock) throw ValueError(busy_text);
        return lock;
    } catch (const fs::filesystem_error& e) {
        if (e.code() == std::errc::read_only_file_system) return std::nullopt;
        // Any other filesystem error is reported with the root and the system's message.
        throw ValueError("无法锁定备份根目录：" + utf8_from_path(root) + "（" + e.code().message() + "）");
    }
}

}  // namespace tamsel::archive
