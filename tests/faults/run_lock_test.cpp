// Two runs into one backup root must not interleave: the second is refused while the first holds
// the root, the lock goes with the run (or with a killed process), and the lock file is never
// taken for a user's file.
#include <signal.h>
#include <sys/wait.h>

#include <thread>

#include "child_process.h"
#include "common/path_text.h"
#include "engine/run_lock.h"
#include "fault_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

constexpr const char* REFUSAL = "❌ 另一个备份正在使用该备份根目录，已停止。";

class RunLockTest : public ::testing::Test {
protected:
    // Invariant: a refused run sends its line and "finished" false, no stats, and writes nothing.
    void expect_refused(const RunResult& run) {
        ASSERT_FALSE(run.logs().empty());
        EXPECT_EQ(run.logs().back(), REFUSAL);
        EXPECT_FALSE(run.stats().has_value());
        EXPECT_FALSE(run.finished());
    }

    TempDir tmp_;
    fs::path src_ = tmp_ / "src";
    fs::path dst_ = tmp_ / "dst";
};

TEST_F(RunLockTest, SecondWorkerOnTheSameRootIsRefusedWhileTheFirstRuns) {
    make_tree(src_, {{"sub/a.txt", "a"}, {"sub/b.txt", "b"}});
    PipeSource pipe(src_ / "held.txt");  // at the top, so it is copied first and holds the run there
    auto queue = std::make_shared<EventQueue>();
    BackupWorker first(utf8_from_path(src_), utf8_from_path(dst_), one_file_at_a_time(), queue);
    std::thread running([&] { first.run(); });
    pipe.wait_until_opened();

    const Files mirror_while_held = read_files(dst_ / "mirror");
    expect_refused(run_backup_now(src_, dst_));
    expect_refused(run_backup_now(src_, dst_, "new_only"));
    EXPECT_EQ(read_files(dst_ / "mirror"), mirror_while_held);
    EXPECT_FALSE(fs::exists(dst_ / "new_only"));

    pipe.feed_and_close("held");
    running.join();
    EXPECT_TRUE(drain_run(*queue).finished());

    fs::remove(pipe.path());
    const RunResult after = run_backup_now(src_, dst_);
    EXPECT_TRUE(after.finished()) << "the lock outlived its run";
}

TEST_F(RunLockTest, LockFileIsNeverScannedArchivedOrCounted) {
    make_tree(src_, {{"a.txt", "a"}});
    ASSERT_TRUE(run_backup_now(src_, dst_).finished());
    const RunResult second = run_backup_now(src_, dst_);
    ASSERT_TRUE(second.finished());

    EXPECT_TRUE(fs::exists(dst_ / RUN_LOCK_FILE_NAME));
    EXPECT_EQ(second.stats()->total, 1);
    EXPECT_EQ(second.stats()->skip, 1);
    EXPECT_EQ(second.stats()->deleted, 0);
    EXPECT_EQ(read_files(dst_ / "mirror"), (Files{{"a.txt", "a"}}));
    EXPECT_FALSE(fs::exists(dst_ / "archive"));
}

TEST_F(RunLockTest, OverlappingFoldersAreRefusedWithoutALockFileInTheSource) {
    make_tree(src_, {{"a.txt", "a"}});
    EXPECT_FALSE(run_backup_now(src_, src_).finished());
    EXPECT_EQ(read_files(src_), (Files{{"a.txt", "a"}}));
    EXPECT_FALSE(fs::exists(src_ / RUN_LOCK_FILE_NAME));
}

TEST_F(RunLockTest, AnotherProcessHoldsTheRootUntilItIsKilled) {
    make_tree(src_, {{"sub/a.txt", "a"}});
    PipeSource pipe(src_ / "held.txt");
    ChildProcess holder({BACKUP_CHILD_PATH, src_.string(), dst_.string(), "mirror", "mtime"});
    ASSERT_TRUE(holder.wait_for_line("phase 正在检查并复制文件"));
    pipe.wait_until_opened();  // the child now sits in its copy pass, holding the root

    expect_refused(run_backup_now(src_, dst_));

    holder.kill_now();
    const int status = holder.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    fs::remove(pipe.path());
    const RunResult after = run_backup_now(src_, dst_);
    ASSERT_TRUE(after.finished()) << "a killed process left a lock that blocks";
    EXPECT_EQ(read_files(dst_ / "mirror"), (Files{{"sub/a.txt", "a"}}));
    EXPECT_EQ(partial_files(dst_), std::vector<fs::path>{});
}

}  // namespace
}  // namespace tamsel::testing
