#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "archive/cleanup_plan.h"

namespace tamsel::archive {

struct CleanupResult {
    std::size_t removed = 0;
    std::int64_t freed = 0;
    std::vector<std::string> failures;  // finished texts, one per removal that did not happen
};

// Carries out a plan in `root`: each removal is a regular file or a link (removed as a link,
// never followed) at its location inside archive/, reached through real folders only; a
// dated folder it leaves empty goes too. The backup may lie on a shared disk, so a location
// that would leave archive/ or pass through a link is refused, whatever the plan says.
// `removed` is told of each removal once it is done.
CleanupResult carry_out_cleanup(const std::filesystem::path& root, const CleanupPlan& plan,
                                const std::function<void(const Removal&)>& removed);

}  // namespace tamsel::archive
