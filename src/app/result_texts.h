#pragma once

#include <optional>
#include <string>

#include "engine/backup_stats.h"

namespace tamsel {

// The statistics balloon, sent where a balloon does not wipe out the one before.
std::string stats_balloon_text(const BackupStats& stats);

// The single end balloon for trays where a new balloon replaces the previous one at once: it carries
// the counts of a completed run, or the end line of one that did not complete.
std::string combined_end_balloon_text(bool ok, const std::string& end_line, const std::optional<BackupStats>& stats);

}  // namespace tamsel
