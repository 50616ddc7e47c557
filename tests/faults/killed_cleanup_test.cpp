// A cleanup killed for real, part way through its removals: the backup root stays readable, only
// old archived copies are gone, and the next cleanup finishes the job.
#include <thread>

#include "archive/root_reader.h"
#include "child_process.h"
#include "common/path_text.h"
#include "fault_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

constexpr int FILES = 1500;
constexpr int KILLS = 3;
constexpr const char* OLD_DAY = "2020-01-01";
constexpr const char* NEWER_DAY = "2020-01-02";

class KilledCleanup : public ::testing::Test {
protected:
    // Each file has its current copy and two archived ones; with one version kept, the rules
    // remove every copy of the older day and nothing else.
    void make_backup() {
        Files tree;
        for (int i = 0; i < FILES; ++i) {
            const std::string name = "f" + std::to_string(i) + ".txt";
            tree["mirror/" + name] = "now " + name;
            tree["archive/changed/" + std::string(OLD_DAY) + "/" + name] = "old " + name;
            tree["archive/changed/" + std::string(NEWER_DAY) + "/" + name] = "newer " + name;
        }
        make_tree(root_, tree);
        before_ = read_files(root_);
    }

    std::vector<std::string> prune_args() const {
        return {TAMSEL_CLI_PATH, "prune", "--dst", utf8_from_path(root_), "--keep-days", "30", "--keep-versions", "1"};
    }

    std::size_t old_copies_left() const {
        const fs::path day = root_ / "archive" / "changed" / OLD_DAY;
        std::error_code error;
        if (!fs::exists(day, error)) return 0;
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(day), fs::directory_iterator()));
    }

    // Kills the cleanup once it has removed at least `removed_at_least` more copies; false when
    // it ended first.
    bool kill_during_removals(std::size_t removed_at_least) {
        const std::size_t start = old_copies_left();
        ChildProcess child(prune_args());
        for (int i = 0; i < 20000 && old_copies_left() + removed_at_least > start; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const bool running = old_copies_left() > 0;
        child.kill_now();
        child.wait();
        return running;
    }

    // Every copy still there is whole, and only copies of the older day are missing.
    void expect_only_old_copies_gone() const {
        ASSERT_NO_THROW(archive::index_backup_root(root_));
        const Files now = read_files(root_);
        for (const auto& [path, bytes] : now) {
            if (path.rfind(".", 0) == 0) continue;  // the journal and the lock file
            const auto was = before_.find(path);
            ASSERT_NE(was, before_.end()) << path;
            EXPECT_EQ(bytes, was->second) << path;
        }
        for (const auto& [path, bytes] : before_) {
            if (path.find(OLD_DAY) == std::string::npos) EXPECT_TRUE(now.count(path)) << path << " was lost";
        }
    }

    TempDir tmp_;
    fs::path root_ = tmp_ / "backup";
    Files before_;
};

TEST_F(KilledCleanup, TheNextCleanupFinishesWhatAKilledOneBegan) {
    make_backup();
    int kills = 0;
    for (int round = 0; round < KILLS; ++round) {
        if (!kill_during_removals(FILES / 10)) break;
        ++kills;
        SCOPED_TRACE("after kill " + std::to_string(kills));
        expect_only_old_copies_gone();
        EXPECT_GT(old_copies_left(), 0u);
    }
    EXPECT_GE(kills, 1) << "no cleanup was caught part way through";

    ChildProcess last(prune_args());
    ASSERT_EQ(last.wait(), 0);
    expect_only_old_copies_gone();
    EXPECT_FALSE(fs::exists(root_ / "archive" / "changed" / OLD_DAY)) << "the emptied day folder stays";
}

}  // namespace
}  // namespace tamsel::testing
