// What the cleanup rules remove from archives built by hand: dated folders, "_N" names, copies
// of deleted files; the floor of newest versions, the size limit stopped by that floor, and
// the versions the running backup archived.
#include <gtest/gtest.h>

#include "archive/cleanup_plan.h"
#include "archive/cleanup_rules.h"
#include "backup_fixture.h"
#include "common/value_error.h"

using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;

namespace {

// Every version weighs 10 bytes, so sizes are counts times ten.
const std::string TEN = "0123456789";

// Seven archived versions of 10 bytes each, with a.txt's current copy in the mirror:
// a.txt replaced twice on 04-01, then on 04-20 and 05-01; gone.txt deleted on 03-01; b.txt
// replaced on 02-01 and deleted on 03-10.
const std::vector<RootFile> ARCHIVE{
    {"mirror/a.txt", TEN, "2024-05-09 09:00:00"},
    {"archive/changed/2024-04-01/a.txt", TEN, "2024-03-30 09:00:00"},
    {"archive/changed/2024-04-01/a_1.txt", TEN, "2024-03-31 09:00:00"},
    {"archive/changed/2024-04-20/a.txt", TEN, "2024-04-10 09:00:00"},
    {"archive/changed/2024-05-01/a.txt", TEN, "2024-04-25 09:00:00"},
    {"archive/deleted/2024-03-01/gone.txt", TEN, "2024-02-01 09:00:00"},
    {"archive/changed/2024-02-01/docs/b.txt", TEN, "2024-01-01 09:00:00"},
    {"archive/deleted/2024-03-10/docs/b.txt", TEN, "2024-01-20 09:00:00"},
};

// One rule set and its expected plan. spared lists locations treated as archived by the running
// backup.
struct Case {
    const char* name;
    CleanupRules rules;
    std::vector<std::string> removed;
    std::size_t kept_by_floor;
    bool stopped_by_floor;
    std::set<std::string, std::less<>> spared = {};
};

class CleanupPlanTest : public BackupRootTest {};

TEST_F(CleanupPlanTest, RuleSetsAgainstAHandBuiltArchive) {
    write_copies(ARCHIVE);
    // Today is 2024-05-10, so a 30-day age keeps folders from 04-10 on. In the floor-of-three case
    // a_1 survives, which shows that mirror/a.txt does not count toward the floor. A 15-byte limit
    // stops at 30 bytes, the newest copy of a, b and gone, so stopped_by_floor is set.
    const std::vector<Case> cases{
        {"rules off keep everything", {}, {}, 0, false},
        {"age: before 04-10 goes, the newest of each path stays",
         {30, 1, 0},
         {"archive/changed/2024-02-01/docs/b.txt", "archive/changed/2024-04-01/a.txt",
          "archive/changed/2024-04-01/a_1.txt"},
         2,
         false},
        {"age with no floor takes the last copies of deleted files too",
         {30, 0, 0},
         {"archive/changed/2024-02-01/docs/b.txt", "archive/deleted/2024-03-01/gone.txt",
          "archive/deleted/2024-03-10/docs/b.txt", "archive/changed/2024-04-01/a.txt",
          "archive/changed/2024-04-01/a_1.txt"},
         0,
         false},
        {"a floor of three keeps a_1 and both copies of b", {30, 3, 0}, {"archive/changed/2024-04-01/a.txt"}, 4, false},
        {"size: the oldest go until 45 bytes are left",
         {0, 1, 45},
         {"archive/changed/2024-02-01/docs/b.txt", "archive/changed/2024-04-01/a.txt",
          "archive/changed/2024-04-01/a_1.txt"},
         0,
         false},
        {"size: the floor stops it short",
         {0, 1, 15},
         {"archive/changed/2024-02-01/docs/b.txt", "archive/changed/2024-04-01/a.txt",
          "archive/changed/2024-04-01/a_1.txt", "archive/changed/2024-04-20/a.txt"},
         2,
         true},
        {"age then size, a version the floor kept counted once",
         {30, 1, 15},
         {"archive/changed/2024-02-01/docs/b.txt", "archive/changed/2024-04-01/a.txt",
          "archive/changed/2024-04-01/a_1.txt", "archive/changed/2024-04-20/a.txt"},
         2,
         true},
        {"the running backup's copies are spared",
         {30, 0, 0},
         {"archive/changed/2024-02-01/docs/b.txt", "archive/deleted/2024-03-10/docs/b.txt",
          "archive/changed/2024-04-01/a.txt", "archive/changed/2024-04-01/a_1.txt"},
         0,
         false,
         {"archive/deleted/2024-03-01/gone.txt"}},
    };
    const VersionIndex versions = index();
    for (const Case& c : cases) {
        const CleanupPlan plan = plan_cleanup(versions, c.rules, "2024-05-10", c.spared);
        std::vector<std::string> removed;
        for (const Removal& removal : plan.removals) removed.push_back(removal.location);
        EXPECT_EQ(removed, c.removed) << c.name;
        EXPECT_EQ(plan.kept_by_floor, c.kept_by_floor) << c.name;
        EXPECT_EQ(plan.stopped_by_floor, c.stopped_by_floor) << c.name;
        // Each removal is 10 bytes, so the total is ten times the count.
        EXPECT_EQ(plan.bytes(), static_cast<std::int64_t>(10 * removed.size())) << c.name;
        // The size before cleanup, seven versions of 10 bytes; the mirror copy is not included.
        EXPECT_EQ(plan.archive_bytes, 70) << c.name;
    }
}

TEST_F(CleanupPlanTest, AgeCountsWholeDaysBeforeTodayLessN) {
    write_copies({{"archive/changed/2024-04-30/a.txt", TEN, "2024-04-01 09:00:00"},
                  {"archive/changed/2024-05-01/a.txt", TEN, "2024-04-02 09:00:00"},
                  {"mirror/a.txt", TEN, "2024-05-02 09:00:00"}});
    // Age 10 from 05-11 cuts at 05-01: 04-30 goes and 05-01 stays. Both copies have April mtimes,
    // so the dated folder decides.
    const CleanupPlan plan = plan_cleanup(index(), {10, 0, 0}, "2024-05-11");
    ASSERT_EQ(plan.removals.size(), 1u);
    EXPECT_EQ(plan.removals[0].location, "archive/changed/2024-04-30/a.txt");
    // path drops the archive/changed/<day>/ prefix.
    EXPECT_EQ(plan.removals[0].path, "a.txt");
    EXPECT_EQ(plan.oldest_day(), "2024-04-30");
}

TEST(CleanupDays, DayBeforeCrossesMonthsYearsAndLeapDays) {
    // 2024 is a leap year, so the day before March 1 is February 29.
    EXPECT_EQ(day_before("2024-03-01", 1), "2024-02-29");
    EXPECT_EQ(day_before("2025-01-05", 10), "2024-12-26");
    EXPECT_EQ(day_before("2024-05-10", 0), "2024-05-10");
}

TEST(CleanupRulesText, SizesTakeUnitsOfAnyCaseAndRefuseTheRest) {
    const std::vector<std::pair<std::string, std::int64_t>> good{
        {"64", 64}, {"7b", 7}, {"2K", 2048}, {"3mb", 3 << 20}, {"10GiB", 10LL << 30}, {"1t", 1LL << 40}, {"5KIB", 5120}};
    for (const auto& [text, bytes] : good) EXPECT_EQ(parse_size_text(text, "--reserve"), bytes) << text;
    // Past int64 are the 19-digit number and 16777216T, which is 2^24 times 2^40 = 2^64 bytes.
    for (const char* text : {"", "1.5G", "-1", "G", "10 G", "5ib", "3x", "9999999999999999999", "16777216T"}) {
        EXPECT_THROW(parse_size_text(text, "--reserve"), ValueError) << text;
    }
}

}  // namespace
