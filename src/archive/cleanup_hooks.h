#pragma once

#include <cstdint>

#include "archive/cleanup_rules.h"
#include "engine/archive_hooks.h"
#include "engine/backup_worker.h"

namespace tamsel::archive {

// The cleanup a backup run carries out under its own lock: after a completed mirror run when
// `rules` are set, and to make room when a copy would leave less than `reserve_bytes` free.
// Neither cleans while a hold stands; a run that replaced or deleted a mass of files records
// a hold instead, and one that has passed that mark makes no room.
ArchiveHooks cleanup_hooks(const CleanupRules& rules, std::int64_t reserve_bytes, NowFunction now);

}  // namespace tamsel::archive
