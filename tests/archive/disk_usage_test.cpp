// What the overview's disk line tallies of a backup root: bytes by area and the oldest archive date.
#include <gtest/gtest.h>

#include "archive/disk_usage.h"
#include "backup_fixture.h"

using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;

namespace {

class DiskUsageTest : public BackupRootTest {};

// Mirror bytes are 5 + 3 = 8 and new_only bytes are 7. Archive bytes add both archive areas: 2 + 1
// + 4 = 7. The earliest day is 2024-03-01, the oldest day-folder name, even though the copies'
// modification times go back to 2024-02-01.
TEST_F(DiskUsageTest, TalliesEachAreaAndFindsTheOldestArchiveDate) {
    write_copies({
        {"mirror/a.txt", "12345", "2024-05-09 09:00:00"},
        {"mirror/docs/b.txt", "123", "2024-05-09 09:00:00"},
        {"new_only/c.txt", "1234567", "2024-05-09 09:00:00"},
        {"archive/changed/2024-04-20/a.txt", "12", "2024-04-10 09:00:00"},
        {"archive/changed/2024-04-20/a_1.txt", "1", "2024-04-11 09:00:00"},
        {"archive/deleted/2024-03-01/gone.txt", "1234", "2024-02-01 09:00:00"},
    });
    const DiskUsage usage = measure_disk_usage(root_);
    EXPECT_EQ(usage.mirror_bytes, 8);
    EXPECT_EQ(usage.new_only_bytes, 7);
    EXPECT_EQ(usage.archive_bytes, 7);
    EXPECT_EQ(usage.earliest_day, "2024-03-01");
    // Free space depends on the machine, so the test checks only that it is known and above zero.
    ASSERT_TRUE(usage.free_bytes.has_value());
    EXPECT_GT(*usage.free_bytes, 0);
}

TEST_F(DiskUsageTest, AnEmptyArchiveHasNoEarliestDate) {
    write_copies({{"mirror/a.txt", "12345", "2024-05-09 09:00:00"}});
    // Usage is measured from an index rather than from the root; with no archive copies, the
    // earliest day comes back empty.
    const DiskUsage usage = usage_of(index());
    EXPECT_EQ(usage.archive_bytes, 0);
    EXPECT_EQ(usage.earliest_day, "");
}

}  // namespace
