// The mass-change hold: when a run sets it, how it stands through later runs, and its release;
// and the cleanup a completed mirror run carries out through its hooks.
#include <gtest/gtest.h>

#include <chrono>

#include "archive/cleanup_hold.h"
#include "archive/cleanup_hooks.h"
#include "backup_fixture.h"
#include "engine/run_journal.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;

namespace {

// Sets only update, skip and deleted; other counters keep their defaults.
BackupStats counted(std::int64_t update, std::int64_t skip, std::int64_t deleted) {
    BackupStats stats;
    stats.update = update;
    stats.skip = skip;
    stats.deleted = deleted;
    return stats;
}

TEST(CleanupHold, MassChangeIsOverThirtyPercentAndAtLeastTenFiles) {
    struct Row {
        std::int64_t update, skip, deleted;
        std::optional<std::int64_t> percent;
    };
    // The percent is update plus deleted over all three, rounded to nearest. 10 of 33 gives 30 and
    // counts, and 12 of 17 gives 71. 30 of 100 is not over 30%, and 5 plus 4 is under ten files
    // even at 100%.
    const std::vector<Row> rows{
        {0, 0, 0, std::nullopt},  {5, 0, 4, std::nullopt},   {10, 23, 0, 30}, {10, 24, 0, std::nullopt},
        {3, 0, 7, 100},           {30, 70, 0, std::nullopt}, {31, 69, 0, 31}, {0, 5, 12, 71},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mass_change_percent(counted(row.update, row.skip, row.deleted)), row.percent)
            << row.update << " " << row.skip << " " << row.deleted;
    }
}

class CleanupHooksTest : public BackupRootTest {
protected:
    std::vector<std::string> logged_;
    std::vector<fs::path> archived_;

    // A completed mirror run with these counters, its hooks set with a 30-day age rule.
    void complete_run(const BackupStats& counters) {
        RunJournal journal(root_, std::chrono::system_clock::now);
        // Real clock, so the 2000 and 2001 copies are always past the 30-day rule; reserve is
        // zero.
        const ArchiveHooks hooks = cleanup_hooks({30, 1, 0}, 0, [] { return std::chrono::system_clock::now(); });
        hooks.after_mirror_run(
            RunSoFar{root_, archived_, counters, journal, [this](const std::string& text) { logged_.push_back(text); }});
        journal.flush();
    }
    // The older of a.txt's two versions; the 2001 copy is newest and stays under the floor of one.
    bool old_copy_there() const { return fs::exists(root_ / "archive/changed/2000-01-01/a.txt"); }
};

TEST_F(CleanupHooksTest, AHoldIsSetByAMassChangeStandsAndEndsOnRelease) {
    write_copies({{"archive/changed/2000-01-01/a.txt", "old", "2000-01-01 00:00:00"},
                  {"archive/changed/2001-01-01/a.txt", "newer", "2001-01-01 00:00:00"}});
    // 40 of 100 changed sets a hold of 40, so nothing is removed.
    complete_run(counted(40, 60, 0));
    EXPECT_TRUE(old_copy_there());
    EXPECT_EQ(standing_hold(root_), 40);
    EXPECT_EQ(logged_, std::vector<std::string>{"归档清理已暂停：上次运行替换或删除了 40% 的文件"});

    // A quiet run leaves the hold standing.
    complete_run(counted(0, 100, 0));
    EXPECT_TRUE(old_copy_there());
    EXPECT_EQ(standing_hold(root_), 40);

    RunJournal(root_, std::chrono::system_clock::now).release_cleanup();
    EXPECT_EQ(standing_hold(root_), std::nullopt);
    complete_run(counted(0, 100, 0));
    // Once released, the 3-byte "old" copy goes, and the log reports 3 bytes.
    EXPECT_FALSE(old_copy_there());
    EXPECT_EQ(logged_.back(), "🧹 归档清理：删除 1 个旧版本，释放 3 字节");
}

TEST_F(CleanupHooksTest, TheCopiesTheRunArchivedAreSpared) {
    write_copies({{"archive/changed/2000-01-01/a.txt", "old", "2000-01-01 00:00:00"},
                  {"archive/changed/2000-01-01/b.txt", "old", "2000-01-01 00:00:00"},
                  {"archive/changed/2001-01-01/a.txt", "newer", "2001-01-01 00:00:00"},
                  {"archive/changed/2001-01-01/b.txt", "newer", "2001-01-01 00:00:00"}});
    // Listed as archived by this run, so it is spared; b.txt's equally old copy goes.
    archived_ = {root_ / "archive/changed/2000-01-01/a.txt"};
    complete_run(counted(1, 100, 0));
    EXPECT_TRUE(old_copy_there());
    EXPECT_FALSE(fs::exists(root_ / "archive/changed/2000-01-01/b.txt"));
}

TEST_F(CleanupHooksTest, MakingRoomTakesOnlyWhatIsNeededAndNothingPastTheMassChangeMark) {
    write_copies({{"archive/changed/2000-01-01/a.txt", "old", "2000-01-01 00:00:00"},
                  {"archive/changed/2000-01-02/a.txt", "older", "2000-01-02 00:00:00"},
                  {"archive/changed/2001-01-01/a.txt", "newer", "2001-01-01 00:00:00"}});
    RunJournal journal(root_, std::chrono::system_clock::now);
    const ArchiveHooks hooks = cleanup_hooks({30, 1, 0}, 1, [] { return std::chrono::system_clock::now(); });
    const auto make_room = [&](const BackupStats& counters, std::int64_t bytes) {
        return hooks.make_room(RunSoFar{root_, archived_, counters, journal, [](const std::string&) {}}, bytes);
    };
    // 10 of 10 changed is a mass change, so nothing is freed.
    EXPECT_EQ(make_room(counted(10, 0, 0), 1), 0);
    EXPECT_TRUE(old_copy_there());
    // The oldest copy's 3 bytes cover the 1 asked for. The 2000-01-02 copy stays though the age
    // rule would also take it.
    EXPECT_EQ(make_room(counted(1, 100, 0), 1), 3);
    EXPECT_FALSE(old_copy_there());
    EXPECT_TRUE(fs::exists(root_ / "archive/changed/2000-01-02/a.txt"));
    // A hold set through the journal blocks make_room too.
    journal.hold_cleanup(50);
    EXPECT_EQ(make_room(counted(1, 100, 0), 1), 0);
}

TEST(CleanupHooks, NoRulesNoCleanup) {
    const ArchiveHooks hooks = cleanup_hooks({}, 1024, [] { return std::chrono::system_clock::now(); });
    // Empty rules leave both hooks unset; the reserve still passes through.
    EXPECT_FALSE(hooks.after_mirror_run);
    EXPECT_FALSE(hooks.make_room);
    EXPECT_EQ(hooks.reserve_bytes, 1024);
}

}  // namespace
