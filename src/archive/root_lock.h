#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/run_lock.h"

namespace tamsel::archive {

// Takes the run lock of `root` for as long as a restore or a cleanup works on it, so no run
// changes the backup meanwhile. Empty on a root that can't hold a lock file (a read-only disk,
// which no run can change either). Throws tamsel::ValueError with a finished message: `busy_text`
// while a run holds it.
std::optional<RunLock> lock_root(const std::filesystem::path& root, const std::string& busy_text);

}  // namespace tamsel::archive
