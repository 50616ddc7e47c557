// The native "版本与恢复" window on a small backup root, opened from the main window's menu:
// the tree with its deleted file, a file's versions and a restore through the scripted picker.
#include <windows.h>

#include <commctrl.h>

#include <chrono>

#include "common/path_text.h"
#include "ui_win32/restore_window.h"
#include "ui_win32/utf16.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

using Lines = std::vector<std::string>;

// Reads an item's text through a 256-character buffer and converts it to UTF-8.
std::string item_text(HWND tree, HTREEITEM item) {
    wchar_t text[256]{};
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return win32::utf8(text);
}

// TVM_GETNEXTITEM returns nullptr when no item stands in the asked relation, which ends the loops
// below.
HTREEITEM next_item(HWND tree, HTREEITEM item, WPARAM relation) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// Each row below `parent`, indented by its depth; `found` gets the row that reads `wanted` so indented.
void outline(HWND tree, HTREEITEM parent, const std::string& indent, Lines& rows, const std::string& wanted,
             HTREEITEM& found) {
    // Depth first: each row is pushed before its children, so the list reads like an indented
    // outline.
    for (HTREEITEM item = next_item(tree, parent, TVGN_CHILD); item != nullptr; item = next_item(tree, item, TVGN_NEXT)) {
        rows.push_back(indent + item_text(tree, item));
        // If more than one row matches, the last one wins.
        if (rows.back() == wanted) found = item;
        outline(tree, item, indent + "  ", rows, wanted, found);
    }
}

// Copies of the days before the journal: their times are known to the day only.
void make_backup_root(const fs::path& root) {
    // a.txt has a current copy and one changed version, gone.txt exists only in the deleted
    // archive, and Holiday.jpg only in the mirror. This gives three files, one of them deleted.
    make_tree(root, {{"mirror/docs/a.txt", "a now"},
                     {"archive/changed/2024-05-02/docs/a.txt", "a before"},
                     {"archive/deleted/2024-05-02/docs/gone.txt", "gone"},
                     {"mirror/photos/Holiday.jpg", "sun"}});
}

class RestoreWindowTest : public ToolWindowTest {
protected:
    // The backup root and source are set before any tool window opens, so the restore window reads
    // this root when it first opens.
    void SetUp() override {
        WindowTest::SetUp();
        make_backup_root(home / "backup");
        app->dst_var.set(utf8_from_path(home / "backup"));
        app->src_var.set(utf8_from_path(home / "source"));
    }

    // Chooses 工具 → 版本与恢复… and waits for the backup to be read.
    win32::RestoreWindow& open_from_menu() {
        // Opens the window through the menu command, the same path a user takes.
        choose_tool(MenuCommand::Restore);
        win32::RestoreWindow* restore = window.restore_window();
        if (restore == nullptr) throw std::runtime_error("no 版本与恢复 window");
        // The window reads the backup in the background, so the tree is checked only once the
        // window is idle.
        wait_until_idle(*restore);
        return *restore;
    }

    // The tree's rows, and the row showing `wanted` selected when there is one.
    Lines tree_rows(const win32::RestoreWindow& restore, const std::string& wanted = {}) {
        const HWND tree = part(restore, "restore_tree");
        Lines rows;
        HTREEITEM found = nullptr;
        outline(tree, TVI_ROOT, "", rows, wanted, found);
        // Selecting with TVGN_CARET makes the window react as if the row had been clicked.
        if (found != nullptr) SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(found));
        return rows;
    }

    void select_version(const win32::RestoreWindow& restore, int row) {
        select_list_row(part(restore, "restore_versions"), row);
    }
};

TEST_F(RestoreWindowTest, MenuItemOpensOneWindowWithTheBackedUpFoldersAndTheDeletedFileMarked) {
    win32::RestoreWindow& restore = open_from_menu();
    EXPECT_EQ(text_of(restore.handle()), "版本与恢复");
    EXPECT_TRUE(IsWindowVisible(restore.handle()));
    EXPECT_EQ(GetWindow(restore.handle(), GW_OWNER), window.handle());
    // The deleted file is shown under its old folder, with "（已删除）" appended to its name.
    EXPECT_EQ(tree_rows(restore), (Lines{"整个备份", "  docs", "    a.txt", "    gone.txt（已删除）", "  photos",
                                         "    Holiday.jpg"}));
    EXPECT_EQ(text_of(part(restore, "restore_status")), "共 3 个文件，其中 1 个已删除");

    // Closed and chosen again: the same window comes back.
    SendMessageW(restore.handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(restore.handle()));
    // Choosing the menu again returns the same object, which is only hidden on close, not created
    // anew.
    EXPECT_EQ(&open_from_menu(), &restore);
    EXPECT_TRUE(IsWindowVisible(restore.handle()));
}

TEST_F(RestoreWindowTest, OnlyDeletedNarrowsTheTree) {
    win32::RestoreWindow& restore = open_from_menu();
    click(part(restore, "restore_only_deleted"));
    EXPECT_EQ(tree_rows(restore), (Lines{"整个备份", "  docs", "    gone.txt（已删除）"}));
    // The search adds to the deleted-only filter: Holiday.jpg matches "holi" but is not deleted,
    // so only the root row is left.
    type_into(part(restore, "restore_search"), "holi");
    EXPECT_EQ(tree_rows(restore), Lines{"整个备份"});
}

TEST_F(RestoreWindowTest, SelectingAFileListsItsVersionsAndEnablesItsActions) {
    win32::RestoreWindow& restore = open_from_menu();
    tree_rows(restore, "    a.txt");
    const HWND versions = part(restore, "restore_versions");
    // Row 0 is the archived version and row 1 is the mirror's current copy.
    ASSERT_EQ(list_rows(versions), 2);
    EXPECT_EQ(list_cell(versions, 0, 0), "旧版本");
    // The archive folder names only a day, so the version's time is marked as known to the day
    // only.
    EXPECT_NE(list_cell(versions, 0, 1).find("（仅知日期）"), std::string::npos);
    EXPECT_EQ(list_cell(versions, 0, 4), "archive/changed/2024-05-02/docs/a.txt");
    EXPECT_EQ(list_cell(versions, 1, 0), "当前副本");
    // File actions stay disabled until a version row is chosen.
    EXPECT_FALSE(IsWindowEnabled(part(restore, "restore_open")));

    select_version(restore, 0);
    for (const char* name : {"restore_open", "restore_version_to", "restore_version_in_place"}) {
        EXPECT_TRUE(IsWindowEnabled(part(restore, name))) << name;
    }
    // Folder restore needs a folder selected. It becomes enabled at "  docs" below, while
    // selecting a folder clears the version list.
    EXPECT_FALSE(IsWindowEnabled(part(restore, "restore_folder_as_of")));
    tree_rows(restore, "  docs");
    EXPECT_EQ(list_rows(versions), 0);
    EXPECT_TRUE(IsWindowEnabled(part(restore, "restore_folder_as_of")));
    EXPECT_TRUE(IsWindowEnabled(part(restore, "restore_deleted")));
}

TEST_F(RestoreWindowTest, RestoresOneVersionIntoTheChosenFolderWithOnlyStopEnabledMeanwhile) {
    win32::RestoreWindow& restore = open_from_menu();
    // The target does not exist yet. The restore is expected to create it.
    window.picked_folder = utf8_from_path(home / "out");
    tree_rows(restore, "    a.txt");
    select_version(restore, 0);
    click(part(restore, "restore_version_to"));
    EXPECT_EQ(window.folder_titles.back(), "选择恢复到的文件夹");
    // While the restore runs, stop is enabled and actions such as refresh are not.
    EXPECT_TRUE(restore.busy());
    EXPECT_TRUE(IsWindowEnabled(part(restore, "restore_stop")));
    EXPECT_FALSE(IsWindowEnabled(part(restore, "restore_refresh")));
    wait_until_idle(restore);

    // The restored content is the archived version: "a before" is 8 bytes, which the status line
    // reports.
    EXPECT_EQ(read_tree(home / "out"), (std::map<std::string, std::string>{{"a.txt", "a before"}}));
    EXPECT_EQ(text_of(part(restore, "restore_status")), "已恢复 1 个文件，共 8 字节");
    EXPECT_TRUE(window.warnings.empty());
    EXPECT_FALSE(IsWindowEnabled(part(restore, "restore_stop")));
    EXPECT_TRUE(IsWindowEnabled(part(restore, "restore_version_to")));
}

TEST_F(RestoreWindowTest, RestoreOfAFolderIntoANonEmptyFolderIsRefusedWithTheReason) {
    win32::RestoreWindow& restore = open_from_menu();
    // The target already holds mine.txt, so restoring a folder into it must be refused.
    make_tree(home / "full", {{"mine.txt", "m"}});
    window.picked_folder = utf8_from_path(home / "full");
    tree_rows(restore, "  docs");
    click(part(restore, "restore_folder_as_of"));
    wait_until_idle(restore);

    const std::string reason =
        "恢复目标文件夹不是空的：" + utf8_from_path(home / "full") + "。请选择一个不存在或空的文件夹。";
    // The refusal appears twice: as a warning box titled "无法恢复", and in the status line with the
    // same reason.
    EXPECT_EQ(window.warnings, Lines{"无法恢复|" + reason});
    EXPECT_EQ(text_of(part(restore, "restore_status")), reason);
}

}  // namespace
}  // namespace tamsel::testing
