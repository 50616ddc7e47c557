// The overview's backup-disk line: its text, and the app measuring the root in the form off the
// UI thread at start, after the root is typed, and after each run.
#include "app/backup_disk_line.h"
#include "app_fixture.h"

namespace tamsel::testing {
namespace {

constexpr std::int64_t GIB = 1024LL * 1024 * 1024;

TEST(DiskUsageText, ShowsWhatTheRootHolds) {
    struct Case {
        archive::DiskUsage usage;
        std::string text;
    };
    // The members are free space, mirror, added-only, archive size and oldest date. In the first
    // case, 9 * GIB / 2 shows as 4.5 GB. In the second, an empty free space shows as 未知, and a
    // non-zero added-only size adds its own part; when that size is zero the part is left out, as
    // in the first case.
    const std::vector<Case> cases{
        {{10 * GIB, 9 * GIB / 2, 0, GIB, "2024-03-01"}, "剩余 10.0 GB ｜ 镜像 4.5 GB ｜ 归档 1.0 GB（最早 2024-03-01）"},
        {{std::nullopt, 0, 7, 0, ""}, "剩余 未知 ｜ 镜像 0 字节 ｜ 仅新增 7 字节 ｜ 归档 0 字节"},
    };
    for (const Case& c : cases) EXPECT_EQ(disk_usage_text(c.usage), c.text);
}

using BackupDiskLineAppTest = AppTest;

TEST_F(BackupDiskLineAppTest, FollowsTheRootInTheForm) {
    make_app();
    EXPECT_EQ(app().backup_disk_var.get(), "未选择备份根目录");

    app().dst_var.set((home_ / "nowhere").string());
    // The root is measured only once the form has kept it for 1000 ms.
    rig_.loop.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(app().backup_disk_var.get(), "尚无备份，首次备份时创建");

    make_tree(home_ / "backup", {{"mirror/a.txt", "12345"}, {"archive/changed/2026-12-01/a.txt", "12"}});
    app().dst_var.set((home_ / "back").string());
    app().dst_var.set((home_ / "backup").string());  // only the root typed last is measured
    // Both roots were set just now, so 999 ms after the last one the old line still stands. One
    // more millisecond brings the measurement, which shows that each change restarts the wait.
    rig_.loop.advance(std::chrono::milliseconds(999));
    EXPECT_EQ(app().backup_disk_var.get(), "尚无备份，首次备份时创建");
    rig_.loop.advance(std::chrono::milliseconds(1));
    // The mirror holds "12345" (5 bytes), the archive holds "12" (2 bytes), and the oldest date
    // comes from the archive folder's name.
    const std::string line = disk_line_showing("｜ 镜像 5 字节 ｜ 归档 2 字节（最早 2026-12-01）");
    EXPECT_EQ(line.rfind("剩余 ", 0), 0u) << line;
    EXPECT_NE(line.find("｜ 镜像 5 字节 ｜ 归档 2 字节（最早 2026-12-01）"), std::string::npos) << line;
}

TEST_F(BackupDiskLineAppTest, IsMeasuredAgainAfterARun) {
    rig_.use_real_engine = true;
    make_tree(home_ / "src", {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
    // Written before make_app, so the app starts with these folders in its form.
    write_file(rig_.config_path, R"({"src_dir": ")" + (home_ / "src").generic_string() + R"(", "backup_root": ")" +
                                     (home_ / "backup").generic_string() + R"("})");
    make_app();
    EXPECT_EQ(app().backup_disk_var.get(), "尚无备份，首次备份时创建");
    app().start_backup_manual();
    // At most 1000 rounds of 10 ms real sleep, each also moving the loop on so the run's events
    // are applied.
    for (int i = 0; i < 1000 && app().run_in_progress(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rig_.loop.advance(std::chrono::milliseconds(150));
    }
    ASSERT_FALSE(app().run_in_progress());
    // The mirror is "alpha" plus "beta", 5 + 4 = 9 bytes, and the first run archives nothing.
    const std::string line = disk_line_showing("｜ 镜像 9 字节 ｜ 归档 0 字节");
    EXPECT_NE(line.find("｜ 镜像 9 字节 ｜ 归档 0 字节"), std::string::npos) << line;
}

}  // namespace
}  // namespace tamsel::testing
