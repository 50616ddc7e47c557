#pragma once

#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace tamsel::platform {

// What a run knows of the backup root's folders, shared by the run's threads: those known to
// exist, and those the run made (which held nothing before).
class KnownFolders {
public:
    using Text = std::filesystem::path::string_type;

    bool exists(const Text& folder) const {
        const std::shared_lock lock(mutex_);
        return known_.contains(folder);
    }
    bool made_this_run(const Text& folder) const {
        const std::shared_lock lock(mutex_);
        return made_.contains(folder);
    }
    void add(const Text& folder, bool made_now) {
        const std::lock_guard lock(mutex_);
        known_.insert(folder);
        if (made_now) made_.insert(folder);
    }

private:
    mutable std::shared_mutex mutex_;  // asked for every file, changed once per folder
    std::unordered_set<Text> known_;
    std::unordered_set<Text> made_;
};

}  // namespace tamsel::platform
