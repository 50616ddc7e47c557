// The native "归档清理" window on a small archive built by hand: the preview of what the rules
// would remove, saving the rules, "立即清理" under a hold, and closing while a job runs.
#include "app/cleanup_texts.h"
#include "common/path_text.h"
#include "engine/run_journal.h"
#include "ui_win32/cleanup_window.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

// All three must be disabled while any job runs and enabled again once it ends.
const char* const BUTTONS[] = {"cleanup_preview_button", "cleanup_now_button", "cleanup_save_button"};

class CleanupWindowTest : public ToolWindowTest {
protected:
    void SetUp() override {
        ToolWindowTest::SetUp();
        // A fixed today far after both archive dates, so any keep_days rule treats both versions
        // as old.
        clock.set(std::chrono::sys_days(std::chrono::year(2024) / 5 / 10));
        // Two archived versions of docs/a.txt, 3 bytes each, plus the current mirror copy that
        // cleanup must never touch.
        make_tree(root, {{"archive/changed/2000-01-01/docs/a.txt", "old"},
                         {"archive/changed/2000-01-02/docs/a.txt", "new"},
                         {"mirror/docs/a.txt", "now"}});
        app->dst_var.set(utf8_from_path(root));
    }

    win32::CleanupWindow& open_from_menu() {
        choose_tool(MenuCommand::Cleanup);
        // Throws instead of returning null, so a missing window ends the test with a clear
        // message.
        if (window.cleanup_window() == nullptr) throw std::runtime_error("no 归档清理 window");
        return *window.cleanup_window();
    }

    void type_rules(const win32::CleanupWindow& cleanup, const char* days, const char* versions) {
        type_into(part(cleanup, "cleanup_keep_days"), days);
        type_into(part(cleanup, "cleanup_keep_versions"), versions);
    }

    // Clicks a button; while the job it started runs, the buttons are off and the text tells
    // what goes on. The window's text once the job is over.
    std::string answer_to(const win32::CleanupWindow& cleanup, const char* button, const char* working_text) {
        click(part(cleanup, button));
        // A job that finishes inside the click leaves nothing busy, so the in-progress checks
        // apply only when it is still running.
        if (cleanup.busy()) {
            EXPECT_EQ(text_of(part(cleanup, "cleanup_preview")), working_text);
            for (const char* name : BUTTONS) EXPECT_FALSE(IsWindowEnabled(part(cleanup, name))) << name;
            wait_until_idle(cleanup);
        }
        for (const char* name : BUTTONS) EXPECT_TRUE(IsWindowEnabled(part(cleanup, name))) << name;
        return text_of(part(cleanup, "cleanup_preview"));
    }

    bool old_there() const { return fs::exists(root / "archive/changed/2000-01-01/docs/a.txt"); }
    static bool shown(HWND control) { return IsWindowVisible(control) != FALSE; }

    fs::path root = home / "backup";
};

TEST_F(CleanupWindowTest, OpensWithTheSavedRulesAndPreviewsWhatTheyWouldRemove) {
    // Zero days shows as "不限" and zero reserve as an empty field, while 200 << 30 bytes reads back
    // as "200G".
    app->cleanup_settings = {0, 1, std::int64_t{200} << 30, 0};
    win32::CleanupWindow& cleanup = open_from_menu();
    EXPECT_EQ(text_of(cleanup.handle()), "归档清理");
    EXPECT_EQ(GetWindow(cleanup.handle(), GW_OWNER), window.handle());
    EXPECT_EQ(text_of(part(cleanup, "cleanup_keep_days")), "不限");
    EXPECT_EQ(text_of(part(cleanup, "cleanup_keep_versions")), "1");
    EXPECT_EQ(text_of(part(cleanup, "cleanup_max_archive")), "200G");
    EXPECT_EQ(text_of(part(cleanup, "cleanup_reserve")), "");
    EXPECT_FALSE(shown(part(cleanup, "cleanup_no_floor")));
    EXPECT_FALSE(shown(part(cleanup, "cleanup_hold")));

    // Keeping zero versions removes the floor, which shows the warning. With 30 days and no floor,
    // both versions go: 3 + 3 = 6 bytes.
    type_rules(cleanup, "30", "0");
    EXPECT_TRUE(shown(part(cleanup, "cleanup_no_floor")));
    EXPECT_EQ(text_of(part(cleanup, "cleanup_no_floor")), NO_FLOOR_WARNING);
    EXPECT_EQ(answer_to(cleanup, "cleanup_preview_button", PREVIEWING_TEXT),
              "将删除 2 个旧版本，释放 6 字节（归档日期 2000-01-01 至 2000-01-02）\r\n"
              "archive/changed/2000-01-01/docs/a.txt\r\narchive/changed/2000-01-02/docs/a.txt");
    // A preview lists what would go but deletes nothing.
    EXPECT_TRUE(old_there());
}

TEST_F(CleanupWindowTest, TheArrowsStepTheCountsAndZeroDaysReadsAsNoLimit) {
    win32::CleanupWindow& cleanup = open_from_menu();
    const HWND days = part(cleanup, "cleanup_keep_days");
    // Up from "不限" (0) gives 1. Two steps down stop at 0 rather than going negative, and 0 shows
    // as "不限" again.
    SendMessageW(days, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(text_of(days), "1");
    SendMessageW(days, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(days, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(text_of(days), "不限");
    const HWND versions = part(cleanup, "cleanup_keep_versions");
    SendMessageW(versions, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(text_of(versions), "0");
    EXPECT_TRUE(shown(part(cleanup, "cleanup_no_floor")));
}

TEST_F(CleanupWindowTest, SavingSetsTheAppsRulesAndASizeItCannotReadIsRefused) {
    win32::CleanupWindow& cleanup = open_from_menu();
    type_rules(cleanup, "30", "2");
    type_into(part(cleanup, "cleanup_max_archive"), "200g");
    type_into(part(cleanup, "cleanup_reserve"), "1.5G");
    // "1.5G" is refused: the warning names the reserve field and nothing is stored, so the
    // settings stay at their defaults.
    click(part(cleanup, "cleanup_save_button"));
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_TRUE(window.warnings[0].starts_with("提示|")) << window.warnings[0];
    EXPECT_NE(window.warnings[0].find("预留空间"), std::string::npos) << window.warnings[0];
    EXPECT_EQ(app->cleanup_settings, CleanupSettings{});

    type_into(part(cleanup, "cleanup_reserve"), "512M");
    click(part(cleanup, "cleanup_save_button"));
    // "200g" is accepted in lower case, and both sizes are stored in bytes: 200 << 30 and 512 <<
    // 20.
    EXPECT_EQ(app->cleanup_settings, (CleanupSettings{30, 2, std::int64_t{200} << 30, std::int64_t{512} << 20}));
    EXPECT_NE(read_file(home / ".tamsel_backup_config.json").find("keep_days"), std::string::npos);
}

TEST_F(CleanupWindowTest, CleanNowUnderAHoldAsksAndOnlyAYesRemoves) {
    // Records a 45 % hold in the backup root's run journal, which the window reads when it opens.
    RunJournal(root, [this] { return clock.now(); }).hold_cleanup(45);
    win32::CleanupWindow& cleanup = open_from_menu();
    const std::string hold = "归档清理已暂停：上次运行替换或删除了 45% 的文件";
    EXPECT_TRUE(shown(part(cleanup, "cleanup_hold")));
    EXPECT_EQ(text_of(part(cleanup, "cleanup_hold")), hold);
    type_rules(cleanup, "30", "0");

    // Refusing the question leaves the hold text in the preview and every file in place.
    window.yes = false;
    EXPECT_EQ(answer_to(cleanup, "cleanup_now_button", CLEANING_TEXT), hold);
    EXPECT_TRUE(old_there());

    window.yes = true;
    EXPECT_EQ(answer_to(cleanup, "cleanup_now_button", CLEANING_TEXT), "🧹 归档清理：删除 2 个旧版本，释放 6 字节");
    EXPECT_FALSE(old_there());
    // The emptied dated folder goes with its file, while the mirror copy stays.
    EXPECT_FALSE(fs::exists(root / "archive/changed/2000-01-02"));
    EXPECT_EQ(read_file(root / "mirror/docs/a.txt"), "now");
    EXPECT_FALSE(shown(part(cleanup, "cleanup_hold")));
}

TEST_F(CleanupWindowTest, ClosingWhileAJobRunsStopsItAndLeavesTheWindowIdle) {
    win32::CleanupWindow& cleanup = open_from_menu();
    click(part(cleanup, "cleanup_preview_button"));
    // Closing during the preview must stop the job and hide the window rather than destroy it.
    SendMessageW(cleanup.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(cleanup.busy());
    EXPECT_FALSE(IsWindowVisible(cleanup.handle()));

    // Reopening gives the same object, with its preview cleared and its buttons usable.
    EXPECT_EQ(&open_from_menu(), &cleanup);
    EXPECT_EQ(text_of(part(cleanup, "cleanup_preview")), "");
    for (const char* name : BUTTONS) EXPECT_TRUE(IsWindowEnabled(part(cleanup, name))) << name;
}

}  // namespace
}  // namespace tamsel::testing
