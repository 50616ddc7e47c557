// The cleanup window's actions in the app core: the preview, "立即清理" and its question while
// a mass-change hold stands.
#include "app_fixture.h"

#include "archive/cleanup_hold.h"
#include "engine/run_journal.h"
#include "engine/run_lock.h"

namespace tamsel::testing {
namespace {

namespace fs = std::filesystem;

class CleanupActionsTest : public AppTest {
protected:
    CleanupActionsTest() {
        make_app();
        rig_.clock.set(std::chrono::sys_days(std::chrono::year(2024) / 5 / 10) + std::chrono::hours(4));
        make_tree(root_, {{"archive/changed/2024-01-01/a.txt", "old"}, {"archive/changed/2024-05-01/a.txt", "newer"}});
        app().dst_var.set(root_.string());
    }
    bool old_there() const { return fs::exists(root_ / "archive/changed/2024-01-01/a.txt"); }

    fs::path root_ = home_ / "backup";
    const CleanupSettings rules_{30, 1, 0, 0};
};

TEST_F(CleanupActionsTest, PreviewSaysWhatWouldGoAndChangesNothing) {
    EXPECT_EQ(app().preview_cleanup(rules_),
              "将删除 1 个旧版本，释放 3 字节（归档日期 2024-01-01 至 2024-01-01）\narchive/changed/2024-01-01/a.txt");
    EXPECT_TRUE(old_there());
    EXPECT_EQ(app().preview_cleanup({}), "按当前规则，没有需要删除的旧版本。");
}

TEST_F(CleanupActionsTest, CleanNowAsksWhileAHoldStandsAndAYesLiftsIt) {
    RunJournal(root_, [this] { return rig_.clock.now(); }).hold_cleanup(60);
    EXPECT_EQ(app().cleanup_hold_text(), "归档清理已暂停：上次运行替换或删除了 60% 的文件");
    rig_.shell.next_answer = false;
    EXPECT_EQ(app().clean_archive_now(rules_), "归档清理已暂停：上次运行替换或删除了 60% 的文件");
    EXPECT_TRUE(old_there());
    ASSERT_EQ(rig_.shell.questions.size(), 1u);

    rig_.shell.next_answer = true;
    EXPECT_EQ(app().clean_archive_now(rules_), "🧹 归档清理：删除 1 个旧版本，释放 3 字节");
    EXPECT_FALSE(old_there());
    EXPECT_EQ(archive::standing_hold(root_), std::nullopt);
    EXPECT_EQ(app().cleanup_hold_text(), std::nullopt);
}

TEST_F(CleanupActionsTest, CleanNowRefusesWithoutARootOrWhileARunHoldsTheLock) {
    app().dst_var.set("  ");
    EXPECT_EQ(app().clean_archive_now(rules_), "请先选择备份根目录。");
    app().dst_var.set(root_.string());
    const std::optional<RunLock> run = RunLock::try_take(root_);
    EXPECT_EQ(app().clean_archive_now(rules_), "备份正在进行，备份根目录已被锁定；请等备份结束后再清理。");
    EXPECT_TRUE(old_there());
}

}  // namespace
}  // namespace tamsel::testing
