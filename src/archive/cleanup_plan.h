#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "archive/cleanup_rules.h"
#include "archive/version_index.h"

namespace tamsel::archive {

// One archived copy a cleanup removes.
struct Removal {
    std::string location;  // under the backup root: "archive/changed/2024-05-01/a/b_1.txt"
    std::string path;      // the file it is a version of: "a/b.txt"
    std::string day;       // its archive date, "YYYY-MM-DD"
    std::int64_t size = 0;
    std::int64_t mtime = 0;
};

struct CleanupPlan {
    std::vector<Removal> removals;     // oldest first
    std::size_t kept_by_floor = 0;     // versions a rule would have removed but the floor kept
    bool stopped_by_floor = false;     // archive/ stays over the size limit: only floor versions are left
    std::int64_t archive_bytes = 0;    // what the archived versions held before
    std::int64_t bytes() const;        // what the removals free
    std::string oldest_day() const;    // of the removals; "" when there are none
    std::string newest_day() const;
};

// What `rules` remove from the archived versions of `index` on `today` ("YYYY-MM-DD"), the
// versions at `spared` (locations the running backup archived) never among them. Nothing
// outside the archive is ever planned.
CleanupPlan plan_cleanup(const VersionIndex& index, const CleanupRules& rules, std::string_view today,
                         const std::set<std::string, std::less<>>& spared = {});

// `day` ("YYYY-MM-DD") moved `days` days earlier.
std::string day_before(std::string_view day, std::int64_t days);

}  // namespace tamsel::archive
