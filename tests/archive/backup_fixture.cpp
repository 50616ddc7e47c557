/*
 * Builds backup roots on disk for the archive tests and reads back what restores write. Copies are
 * written with their modification times, journal entries are grouped into month files, and
 * restored_as_of indexes the root, picks the versions as of a time and restores them into an
 * emptied target. Every local time goes through ms_of, so it depends on the TZ value the fixture
 * sets.
 */
#include <gtest/gtest.h>

#include "backup_fixture.h"

#include <ctime>

#include "archive/as_of.h"
#include "archive/local_day.h"
#include "archive/restore.h"
#include "archive/root_reader.h"
#include "common/path_text.h"

namespace fs = std::filesystem;

namespace tamsel::testing {

journal::FileChange file_new(const std::string& path) { return {"new", path, std::nullopt, 1, 1}; }
// A new file has no archived copy; update and delete name the archived location.
journal::FileChange file_update(const std::string& path, const std::string& archive) {
    return {"update", path, archive, 1, 1};
}
journal::FileChange file_delete(const std::string& path, const std::string& archive) {
    return {"delete", path, archive, 1, 1};
}
journal::RunStart run_start(const std::string& mode) { return {"manual", mode, "mtime", "/home/u/src"}; }

std::int64_t ms_of(const std::string& local) { return archive::parse_local_time_text(local); }

BackupRootTest::BackupRootTest() {
    // zone_ has already set TZ, since members are built before this body runs; tzset makes the C
    // library read it.
    tzset();
    fs::create_directories(root_);
}

void BackupRootTest::write_copies(const std::vector<RootFile>& files) const {
    for (const RootFile& file : files) {
        const fs::path path = root_ / path_from_utf8(file.location);
        fs::create_directories(path.parent_path());
        write_file(path, file.content);
        // Whole seconds only: the integer division drops the milliseconds before the cast.
        set_mtime(path, static_cast<double>(ms_of(file.mtime) / 1000));
    }
}

void BackupRootTest::write_journal(const std::vector<Entry>& entries) const {
    std::map<std::string, std::string> months;
    for (const Entry& entry : entries) {
        const journal::Record record{ms_of(entry.local), entry.local, entry.run, entry.body};
        // Appending keeps the vector's order inside each month file.
        months[journal::journal_file_name(entry.local)] += journal::format_record(record) + "\n";
    }
    fs::create_directories(root_ / journal::FOLDER);
    for (const auto& [name, text] : months) write_file(root_ / journal::FOLDER / name, text);
}

archive::VersionIndex BackupRootTest::index() const { return archive::index_backup_root(root_); }

archive::RestoreRequest BackupRootTest::restore_request(archive::WhenTaken when_taken) const {
    archive::RestoreRequest request;
    request.root = root_;
    request.base = target_;
    request.when_taken = when_taken;
    request.stamp = "2024-05-03 101500";
    return request;
}

std::map<std::string, std::string> BackupRootTest::restored_as_of(const std::optional<std::string>& local) const {
    const archive::VersionIndex versions = index();
    const std::optional<std::int64_t> t_ms = local ? std::optional(ms_of(*local)) : std::nullopt;
    const archive::AsOfSelection selection = archive::select_as_of(versions, "", t_ms);
    // The target is wiped and recreated each call, so repeated calls in one test don't mix.
    fs::remove_all(target_);
    archive::prepare_empty_folder(target_);
    const archive::RestoreResult result = archive::restore_items(restore_request(), selection.items);
    // A failure is reported, but the tree is still read and returned.
    EXPECT_TRUE(result.failures.empty());
    return read_tree(target_);
}

}  // namespace tamsel::testing
