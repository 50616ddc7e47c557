// A backup root on a small file system that a run would fill. Invariants: the space guard ends
// the run plainly before the copy that would not leave its margin, no backup copy is lost, no
// partial file is left under a final name; with space freed, the next run finishes the job.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "fault_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

constexpr int FILES = 24;

class FullDisk : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dst_);
        if (::mount("tamsel-full-disk", dst_.c_str(), "tmpfs", 0, "size=18m") != 0) {
            GTEST_SKIP() << "a small tmpfs can't be mounted here (" << std::strerror(errno)
                         << "); this case needs root and the right to mount";
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(dst_.c_str(), MNT_DETACH);
    }

    bool resize(const char* size) {
        const std::string options = std::string("size=") + size;
        return ::mount("tamsel-full-disk", dst_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
    }

    void write_versions(char fill, std::size_t size, double mtime) {
        for (int i = 0; i < FILES; ++i) {
            const std::string rel = "d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".bin";
            write_file(src_ / rel, std::string(1, fill) + std::string(size, static_cast<char>('a' + i % 26)));
            set_mtime(src_ / rel, mtime);
        }
    }

    TempDir tmp_;
    fs::path src_ = tmp_ / "src";
    fs::path dst_ = tmp_ / "dst";
    bool mounted_ = false;
};

TEST_F(FullDisk, RunThatWouldFillTheDiskEndsPlainlyLosesNothingAndTheNextRunFinishes) {
    // 18 MiB less the 16 MiB every copy leaves free: room for the first versions, not the second.
    write_versions('1', 64 * 1024, 1'700'000'000);
    const RunResult first = run_backup_now(src_, dst_);
    ASSERT_TRUE(first.finished());
    ASSERT_EQ(first.stats()->errors, 0);

    write_versions('2', 96 * 1024, 1'700'000'100);  // the old copies stay, so the new ones can't all fit
    const Files source = read_files(src_);
    const Files old_mirror = read_files(dst_ / "mirror");
    const RunResult full = run_backup_now(src_, dst_);
    EXPECT_FALSE(full.finished());
    EXPECT_TRUE(full.logs().back().starts_with("❌ 备份盘空间不足：需要 16.1 MB，可用 ")) << full.logs().back();
    EXPECT_FALSE(full.stats());
    EXPECT_EQ(full.logs_starting("⚠️ 出错："), 0);
    EXPECT_EQ(read_files(src_), source);
    expect_nothing_lost(dst_, old_mirror);
    expect_whole_files(dst_, old_mirror, source);
    EXPECT_EQ(partial_files(dst_), std::vector<fs::path>{});

    ASSERT_TRUE(resize("32m")) << std::strerror(errno);
    const RunResult freed = run_backup_now(src_, dst_);
    EXPECT_TRUE(freed.finished());
    expect_counters_add_up(freed);
    EXPECT_EQ(freed.stats()->errors, 0);
    EXPECT_EQ(read_files(dst_ / "mirror"), source);
    expect_nothing_lost(dst_, old_mirror);
}

}  // namespace
}  // namespace tamsel::testing
