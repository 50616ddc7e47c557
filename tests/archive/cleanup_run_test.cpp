// Carrying out a cleanup: only regular files and links inside archive/, through real folders;
// emptied dated folders go; the journal and the log say what went; a cleanup cut short leaves
// a root the index reads and the next cleanup finishes.
#include <gtest/gtest.h>

#include <chrono>

#include "archive/cleanup_run.h"
#include "archive/cleanup_session.h"
#include "backup_fixture.h"
#include "engine/journal_format.h"
#include "engine/run_journal.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;

namespace {

// Builds a plan from locations alone, with fixed values for the other fields, so carry_out_cleanup
// can be pointed at any location.
CleanupPlan plan_of(const std::vector<std::string>& locations) {
    CleanupPlan plan;
    for (const std::string& location : locations) plan.removals.push_back(Removal{location, "x", "2024-04-01", 1, 0});
    return plan;
}

class CleanupRunTest : public BackupRootTest {
protected:
    std::vector<std::string> logged_;
    // Shared by clean and removed_records; it writes under root_.
    RunJournal journal_{root_, std::chrono::system_clock::now};

    // Cleans as of 2024-05-10 and keeps every log line in logged_.
    CleanupReport clean(const CleanupRules& rules) {
        return clean_archive(CleanupRequest{root_, rules, "2024-05-10", {}, 0, false}, journal_,
                             [this](const std::string& line) { logged_.push_back(line); });
    }
    // Each "removed" journal record as path then archive location, in journal order.
    std::vector<std::string> removed_records() const {
        std::vector<std::string> removed;
        for (const journal::Record& record : journal::read_journal(root_)) {
            const auto* change = std::get_if<journal::FileChange>(&record.body);
            if (change && change->op == "removed") removed.push_back(change->path + " " + change->archive.value_or(""));
        }
        return removed;
    }
};

TEST_F(CleanupRunTest, RemovesTheVersionsRecordsThemAndDropsEmptiedDatedFolders) {
    write_copies({{"mirror/d/a.txt", "now", "2024-05-09 09:00:00"},
                  {"archive/changed/2024-04-01/d/a.txt", "old", "2024-03-01 09:00:00"},
                  {"archive/changed/2024-04-20/d/a.txt", "newer", "2024-04-10 09:00:00"},
                  {"new_only/d/a.txt", "n", "2024-01-01 09:00:00"}});
    // Only the 04-01 copy is before the 04-10 cutoff. The 04-20 copy is newer, and its 3 bytes
    // stay.
    const CleanupReport report = clean({30, 1, 0});
    EXPECT_EQ(report.result.removed, 1u);
    EXPECT_EQ(report.result.freed, 3);
    // The emptied dated folder goes, but archive/changed stays for 04-20; mirror/ and new_only/
    // are untouched.
    EXPECT_FALSE(fs::exists(root_ / "archive/changed/2024-04-01"));
    EXPECT_TRUE(fs::exists(root_ / "archive/changed"));
    EXPECT_EQ(read_tree(root_ / "mirror"), (std::map<std::string, std::string>{{"d/a.txt", "now"}}));
    EXPECT_EQ(read_tree(root_ / "new_only"), (std::map<std::string, std::string>{{"d/a.txt", "n"}}));
    EXPECT_EQ(removed_records(), std::vector<std::string>{"d/a.txt archive/changed/2024-04-01/d/a.txt"});
    EXPECT_EQ(logged_, std::vector<std::string>{"🧹 归档清理：删除 1 个旧版本，释放 3 字节"});
}

TEST_F(CleanupRunTest, SaysPlainlyWhenTheFloorKeepsTheArchiveOverItsLimit) {
    write_copies({{"archive/deleted/2024-04-01/a.txt", "0123456789", "2024-03-01 09:00:00"}});
    // The 10-byte copy exceeds the 5-byte limit but is a.txt's only version, so the floor keeps it
    // and the log says so.
    const CleanupReport report = clean({0, 1, 5});
    EXPECT_EQ(report.result.removed, 0u);
    EXPECT_TRUE(report.plan.stopped_by_floor);
    EXPECT_EQ(logged_, std::vector<std::string>{"⚠️ 归档仍大于上限 5 字节：剩下的都是各文件最新的 1 个版本，按规则保留，未再删除。"});
    EXPECT_TRUE(fs::exists(root_ / "archive/deleted/2024-04-01/a.txt"));
}

// Making links needs a right Windows grants only to some accounts; the Windows test run has none.
#ifndef _WIN32
TEST_F(CleanupRunTest, NothingOutsideTheArchiveOrThroughALinkIsTouched) {
    const fs::path outside = tmp_ / "outside";
    // Files outside the root that a link or an escaping path could reach; none may change.
    make_tree(outside, {{"secret.txt", "s"}, {"folder/x.txt", "x"}, {"2024-04-01/t.txt", "t"}});
    make_tree(root_, {{"mirror/a.txt", "m"}, {"archive/changed/2024-04-01/dir/", ""}, {"archive/changed/2024-04-02/y.txt", "y"}});
    fs::create_directory_symlink(outside / "folder", root_ / "archive/changed/2024-04-01/linked");
    fs::create_symlink(outside / "secret.txt", root_ / "archive/changed/2024-04-01/link.txt");
    fs::create_directory_symlink(outside, root_ / "archive/deleted");

    // Only link.txt and y.txt go. The six failures are outside archive/, escape with .., pass
    // through a linked folder, name a folder, or are absolute.
    const CleanupResult result = carry_out_cleanup(
        root_,
        plan_of({"mirror/a.txt", "archive/changed/2024-04-01/../../../mirror/a.txt", "archive/changed/2024-04-01/linked/x.txt",
                 "archive/changed/2024-04-01/dir", "archive/deleted/2024-04-01/t.txt", "/etc/passwd",
                 "archive/changed/2024-04-01/link.txt", "archive/changed/2024-04-02/y.txt"}),
        [](const Removal&) {});
    EXPECT_EQ(result.removed, 2u);
    EXPECT_EQ(result.failures.size(), 6u);
    EXPECT_EQ(read_tree(outside),
              (std::map<std::string, std::string>{{"secret.txt", "s"}, {"folder/x.txt", "x"}, {"2024-04-01/t.txt", "t"}}));
    EXPECT_EQ(read_file(root_ / "mirror/a.txt"), "m");
    // The link itself is removed; the outside tree check shows its target stays.
    EXPECT_FALSE(fs::is_symlink(root_ / "archive/changed/2024-04-01/link.txt"));
    EXPECT_TRUE(fs::is_directory(root_ / "archive/changed/2024-04-01/dir"));
    // Removing y.txt empties its dated folder, which goes too.
    EXPECT_FALSE(fs::exists(root_ / "archive/changed/2024-04-02"));
}
#endif

TEST_F(CleanupRunTest, AReadOnlyCopyIsRemovedLikeAnyOther) {
    make_tree(root_, {{"archive/changed/2024-04-01/ro/a.txt", "a"}, {"archive/changed/2024-04-01/b.txt", "b"}});
    // Read-only, yet both removals must succeed.
    fs::permissions(root_ / "archive/changed/2024-04-01/ro/a.txt", fs::perms::owner_read);
    const CleanupResult result =
        carry_out_cleanup(root_, plan_of({"archive/changed/2024-04-01/ro/a.txt", "archive/changed/2024-04-01/b.txt"}),
                          [](const Removal&) {});
    EXPECT_EQ(result.removed, 2u) << (result.failures.empty() ? "" : result.failures[0]);
    // Emptied down through ro/, the dated folder goes.
    EXPECT_FALSE(fs::exists(root_ / "archive/changed/2024-04-01"));
}

TEST_F(CleanupRunTest, ACleanupCutShortLeavesAReadableRootAndTheNextOneFinishes) {
    write_copies({{"mirror/a.txt", "now", "2024-05-09 09:00:00"},
                  {"archive/changed/2024-03-01/a.txt", "v1", "2024-02-01 09:00:00"},
                  {"archive/changed/2024-03-02/a.txt", "v2", "2024-03-01 09:00:00"},
                  {"archive/changed/2024-03-03/a.txt", "v3", "2024-03-02 09:00:00"},
                  {"archive/changed/2024-04-20/a.txt", "v4", "2024-04-10 09:00:00"}});
    // Killed just after the first removal, before its record and the rest.
    struct Killed {};
    // v1, v2 and v3 fall before the 04-10 cutoff; v4 is newer.
    const CleanupPlan plan = plan_cleanup(index(), {30, 1, 0}, "2024-05-10");
    ASSERT_EQ(plan.removals.size(), 3u);
    // The exception must pass out of carry_out_cleanup, not become a failure.
    EXPECT_THROW(carry_out_cleanup(root_, plan, [](const Removal&) { throw Killed{}; }), Killed);

    // With v1 gone, a.txt has the mirror copy, v2, v3 and v4: four in all.
    EXPECT_EQ(index().find("a.txt")->second.size(), 4u);
    const CleanupReport report = clean({30, 1, 0});
    // A fresh plan finds v2 and v3 and finishes without failures, leaving v4 alone.
    EXPECT_EQ(report.result.removed, 2u);
    EXPECT_TRUE(report.result.failures.empty());
    EXPECT_EQ(read_tree(root_ / "archive"),
              (std::map<std::string, std::string>{{"changed/2024-04-20/a.txt", "v4"}}));
}

}  // namespace
