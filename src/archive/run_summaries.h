#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tamsel::archive {

// One run as the backup root's journal tells it.
struct RunSummary {
    std::string run;                 // the run id
    std::string start;               // "YYYY-MM-DD HH:MM:SS"
    std::optional<std::string> end;  // none for a run that was killed before its end
    std::string trigger;
    std::string result;              // the end's result, or "interrupted" without an end
    std::int64_t new_ = 0;
    std::int64_t update = 0;
    std::int64_t deleted = 0;
    std::int64_t skip = 0;
    std::int64_t errors = 0;
    bool operator==(const RunSummary&) const = default;
};

inline constexpr const char* INTERRUPTED_RESULT = "interrupted";

// The runs of the journal, newest first, at most `limit`. A run without its end counts the
// files its records name (skips are not recorded, so they stay 0); damaged lines are skipped.
// Throws ValueError when the root is not a readable folder.
std::vector<RunSummary> read_run_summaries(const std::filesystem::path& backup_root, std::size_t limit);

}  // namespace tamsel::archive
