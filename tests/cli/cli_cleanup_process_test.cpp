// Archive cleanup after a completed mirror run of the real program, and the mass-change hold
// it records instead when a run replaced most of the backup.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "cli_process.h"
#include "engine/journal_format.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;
using Tree = std::map<std::string, std::string>;

namespace {

// Turns a waitpid status into the exit code. Death by a signal maps to -1.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Matches text that ends a line in the output, since the search requires the following newline.
bool has_line(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

class CliCleanup : public ::testing::Test {
protected:
    // Both archived copies sit in folders dated 2020, far past any keep-days.
    CliCleanup() {
        make_tree(dst_, {{"archive/changed/2020-01-01/a.txt", "oldest"}, {"archive/deleted/2020-01-01/gone.txt", "gone"}});
    }
    // Every run removes archive copies older than one day, whatever their count.
    std::vector<std::string> run_args(std::initializer_list<std::string> more) const {
        std::vector<std::string> all{"--src", src_.string(), "--dst", dst_.string(), "--keep-days", "1",
                                     "--keep-versions", "0"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }
    bool old_archive_there() const { return fs::exists(dst_ / "archive/changed/2020-01-01/a.txt"); }

    TempDir tmp_;
    fs::path src_ = tmp_ / "src";
    fs::path dst_ = tmp_ / "dst";
};

// The run archives "older" as it updates a.txt. Cleanup removes "oldest" (6 bytes) and "gone" (4
// bytes) = 10 bytes, while the fresh copy is younger than a day and stays.
TEST_F(CliCleanup, ACompletedMirrorRunRemovesOldVersionsButNotTheOnesItArchived) {
    make_tree(src_, {{"a.txt", "new"}});
    make_tree(dst_, {{"mirror/a.txt", "older"}});
    CliProcess cli(run_args({}));
    EXPECT_EQ(exit_code(cli.finish()), 0);
    EXPECT_TRUE(has_line(cli.out, "🧹 归档清理：删除 2 个旧版本，释放 10 字节")) << cli.out;
    EXPECT_FALSE(fs::exists(dst_ / "archive/changed/2020-01-01"));
    EXPECT_FALSE(fs::exists(dst_ / "archive/deleted/2020-01-01"));
    Tree archive = read_tree(dst_ / "archive");
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive.begin()->second, "older");
}

TEST_F(CliCleanup, AMassChangeHoldsCleanupUntilPruneIsAllowed) {
    Tree source;
    Tree mirror;
    for (int i = 0; i < 10; ++i) {
        source["f" + std::to_string(i) + ".txt"] = "changed";
        mirror["mirror/f" + std::to_string(i) + ".txt"] = "before";
    }
    make_tree(src_, source);
    make_tree(dst_, mirror);
    const std::string hold = "归档清理已暂停：上次运行替换或删除了 100% 的文件";

    // All 10 mirror files are replaced (100%), so the run records a hold instead of cleaning up.
    CliProcess mass(run_args({}));
    EXPECT_EQ(exit_code(mass.finish()), 0);
    EXPECT_TRUE(has_line(mass.out, hold)) << mass.out;
    EXPECT_TRUE(old_archive_there());

    // A second run with nothing left to change still reports the hold, so it persists across runs.
    CliProcess calm(run_args({}));
    EXPECT_EQ(exit_code(calm.finish()), 0);
    EXPECT_TRUE(has_line(calm.out, hold)) << calm.out;
    EXPECT_TRUE(old_archive_there());

    CliProcess prune({"prune", "--dst", dst_.string(), "--keep-days", "1", "--keep-versions", "0", "--allow-mass-cleanup",
                      "--json"});
    EXPECT_EQ(exit_code(prune.finish()), 0);
    EXPECT_FALSE(old_archive_there());
    EXPECT_EQ(read_tree(dst_ / "archive/changed").size(), 10u);  // the copies archived today are younger than a day
}

}  // namespace
