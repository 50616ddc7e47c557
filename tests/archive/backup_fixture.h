#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "archive/restore.h"
#include "archive/version_index.h"
#include "engine/journal_format.h"
#include "tree_fixture.h"

namespace tamsel::testing {

// A copy in a backup root: its location under the root, its content and its modification time
// as a local "YYYY-MM-DD HH:MM:SS".
struct RootFile {
    std::string location;
    std::string content;
    std::string mtime;
};

// One journal record at a local time "YYYY-MM-DD HH:MM:SS".
struct Entry {
    std::string local;
    std::string run;
    journal::Body body;
};

journal::FileChange file_new(const std::string& path);
journal::FileChange file_update(const std::string& path, const std::string& archive);
journal::FileChange file_delete(const std::string& path, const std::string& archive);
journal::RunStart run_start(const std::string& mode = "mirror");

// Runs in the time zone of Shanghai, so local times in the tables mean one moment everywhere.
class BackupRootTest : public ::testing::Test {
protected:
    BackupRootTest();

    void write_copies(const std::vector<RootFile>& files) const;
    // The entries as the journal's month files, in order.
    void write_journal(const std::vector<Entry>& entries) const;
    archive::VersionIndex index() const;
    // A restore from the root into the target, naming files set aside as at 2024-05-03 10:15:00.
    archive::RestoreRequest restore_request(archive::WhenTaken when_taken = archive::WhenTaken::refuse) const;
    // What a restore of the whole backup as of `local` (or now) writes into a fresh folder.
    std::map<std::string, std::string> restored_as_of(const std::optional<std::string>& local) const;

    // Declared first so it runs last: the zone is read again once the variable is restored.
    struct ZoneReload {
        ~ZoneReload() { tzset(); }
    } reload_;
    ScopedEnv zone_{"TZ", SHANGHAI_ZONE};
    TempDir tmp_;
    std::filesystem::path root_ = tmp_ / "backup";
    std::filesystem::path target_ = tmp_ / "restored";
};

std::int64_t ms_of(const std::string& local);

}  // namespace tamsel::testing
