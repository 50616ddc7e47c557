#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/version_index.h"

namespace tamsel::archive {

// Whether the backup held `version` at `t_ms`: it came in at or before that moment and left
// after it. A copy whose arrival nothing records was not there before its modification time.
bool held_at(const Version& version, std::int64_t t_ms);

// The version of one file the backup held at `t_ms` or, without a time, its current copy;
// null when it held none. The mirror's history decides; a new_only copy stands in only for a
// file that has no mirror history at all.
const Version* version_at(const std::vector<Version>& versions, std::optional<std::int64_t> t_ms);

// One file to restore: its relative path ("/"-separated) and the version to write there.
struct RestoreItem {
    std::string path;
    const Version* version = nullptr;
};

struct AsOfSelection {
    std::vector<RestoreItem> items;
    // Files taken in at a past time although nothing records when they arrived (a mirror or
    // new_only copy from before the journal, with no older version): counted as always there.
    std::size_t undated = 0;
};

// The files at `under` or below it ("" for the whole backup) as the backup held them at `t_ms`,
// or as they are now without a time.
AsOfSelection select_as_of(const VersionIndex& index, std::string_view under, std::optional<std::int64_t> t_ms);

// Whether a file is gone from the source: it has a copy in archive/deleted/ and none in mirror/.
bool is_deleted(const std::vector<Version>& versions);

// The deleted files at `under` or below it, each with its newest archived copy.
std::vector<RestoreItem> deleted_files(const VersionIndex& index, std::string_view under);

}  // namespace tamsel::archive
