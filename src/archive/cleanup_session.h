#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "archive/cleanup_plan.h"
#include "archive/cleanup_rules.h"
#include "archive/cleanup_run.h"
#include "engine/run_journal.h"

namespace tamsel::archive {

using LogFunction = std::function<void(const std::string&)>;

struct CleanupRequest {
    std::filesystem::path root;
    CleanupRules rules;
    std::string today;                              // "YYYY-MM-DD", local
    std::set<std::string, std::less<>> spared;      // locations the running backup archived
    std::int64_t at_least = 0;                      // to make room: stop once this much is freed; 0: all the rules allow
    bool dry_run = false;
    const std::atomic<bool>* stop = nullptr;        // once set, reading the archive ends with INDEX_STOPPED_TEXT
};

struct CleanupReport {
    CleanupPlan plan;
    CleanupResult result;  // empty for a dry run
};

// Plans the cleanup of `request.root` from a fresh index and, unless it is a dry run, carries
// it out: each removal a "removed" record in `journal`, the outcome in lines to `log`. The
// caller holds the run lock. Throws tamsel::ValueError when the root can't be read or the
// reading was stopped; once removals begin, they all go ahead.
CleanupReport clean_archive(const CleanupRequest& request, RunJournal& journal, const LogFunction& log);

// The locations under `root` of copies a run archived.
std::set<std::string, std::less<>> locations_in(const std::filesystem::path& root,
                                                const std::vector<std::filesystem::path>& copies);

// "🧹 归档清理：删除 {n} 个旧版本，释放 {size}"
std::string cleanup_done_text(std::size_t removed, std::int64_t freed);

// The plain word when the floor keeps archive/ over its limit.
std::string floor_stop_text(const CleanupRules& rules);

}  // namespace tamsel::archive
