// The "版本与恢复" window on a small backup root: the tree and its filters, a file's versions,
// restores through scripted dialogs, and the window opened from the main window.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/path_text.h"
#include "tree_fixture.h"
#include "ui/restore_window.h"
#include "window_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

using Lines = std::vector<std::string>;

// Stands in for the window's dialogs. choose_folder ignores both arguments and returns whatever
// picked_folder holds, while warnings and opened paths are recorded for the tests to inspect.
class ScriptedRestoreDialogs : public RestoreDialogs {
public:
    std::string choose_folder(const std::string&, const std::string&) override { return picked_folder; }
    void show_warning(const std::string& title, const std::string& text) override {
        // Title and text are joined with "|" so that one string comparison checks both.
        warnings.push_back(title + "|" + text);
    }
    void open_file(const fs::path& path) override { opened.push_back(path); }

    std::string picked_folder;
    std::vector<std::string> warnings;
    std::vector<fs::path> opened;
};

// Copies of the days before the journal: their times are known to the day only.
void make_backup_root(const fs::path& root) {
    // a.txt has a current copy in mirror and an older one under archive/changed; gone.txt exists
    // only under archive/deleted; Holiday.jpg exists only in mirror. That makes three files with
    // one deleted, as the status line counts.
    make_tree(root, {{"mirror/docs/a.txt", "a now"},
                     {"archive/changed/2024-05-02/docs/a.txt", "a before"},
                     {"archive/deleted/2024-05-02/docs/gone.txt", "gone"},
                     {"mirror/photos/Holiday.jpg", "sun"}});
}

// Runs the UI loop until the window's background job is over; a generous limit keeps a job
// that never ends from hanging the run.
void wait_until_idle(const RestoreWindow& window) {
    // The loop processes events in slices of up to 10 ms and checks busy() between them, giving up
    // after 20 s.
    QDeadlineTimer deadline(20000);
    while (window.busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Reports a job that outlived the limit directly, instead of letting later checks fail for a
    // less clear reason.
    EXPECT_FALSE(window.busy()) << "the background job did not end";
}

// Walks depth first and writes each child's first column, indented two blanks per level, so a
// whole tree compares as one list.
void outline(const QTreeWidgetItem* item, const std::string& indent, Lines& rows) {
    for (int i = 0; i < item->childCount(); ++i) {
        rows.push_back(indent + item->child(i)->text(0).toStdString());
        outline(item->child(i), indent + "  ", rows);
    }
}

template <class W>
W* part(const QWidget& window, const char* name) {
    // findChild searches all descendants by object name; a missing widget records a non-fatal
    // failure and returns null.
    W* found = window.findChild<W*>(QString::fromUtf8(name));
    if (found == nullptr) ADD_FAILURE() << "no widget named " << name;
    return found;
}

std::string status_of(const QWidget& window) { return part<QLabel>(window, "restore_status")->text().toStdString(); }

class RestoreWindowTest : public ::testing::Test {
protected:
    // Builds the backup root, opens it, and waits for the background scan, so every test starts
    // with a filled tree.
    RestoreWindowTest() {
        make_backup_root(root_);
        window_.open_root(utf8_from_path(root_), utf8_from_path(source_));
        wait_until_idle(window_);
    }

    Lines tree_rows() const {
        Lines rows;
        outline(tree()->invisibleRootItem(), "", rows);
        return rows;
    }

    QTreeWidget* tree() const { return part<QTreeWidget>(window_, "restore_tree"); }
    QTreeWidget* versions() const { return part<QTreeWidget>(window_, "restore_versions"); }
    QPushButton* button(const char* name) const { return part<QPushButton>(window_, name); }

    void select(const std::string& text) const {
        const QList<QTreeWidgetItem*> found =
            tree()->findItems(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchRecursive);
        // The search is recursive, so the text must be unique in the whole tree; a failed ASSERT
        // here ends only this helper, not the calling test.
        ASSERT_EQ(found.size(), 1) << text;
        tree()->setCurrentItem(found.front());
    }

    void select_version(int row) const { versions()->setCurrentItem(versions()->topLevelItem(row)); }

    Lines version_row(int row) const {
        Lines cells;
        const QTreeWidgetItem* item = versions()->topLevelItem(row);
        for (int column = 0; column < item->columnCount(); ++column) cells.push_back(item->text(column).toStdString());
        return cells;
    }

    // The declaration order matters: tmp_ is built before root_ and source_, which derive from it,
    // and dialogs_ is built before window_, which takes ownership of it while the test keeps the
    // raw pointer for scripting.
    TempDir tmp_;
    fs::path root_ = tmp_ / "backup";
    fs::path source_ = tmp_ / "source";
    ScriptedRestoreDialogs* dialogs_ = new ScriptedRestoreDialogs;
    RestoreWindow window_{nullptr, std::unique_ptr<RestoreDialogs>(dialogs_)};
};

TEST_F(RestoreWindowTest, TreeShowsTheBackedUpFoldersWithTheDeletedFileMarked) {
    EXPECT_EQ(window_.windowTitle().toStdString(), "版本与恢复");
    // The root node holds the folders, and the deleted file's name carries a marking suffix.
    EXPECT_EQ(tree_rows(), (Lines{"整个备份", "  docs", "    a.txt", "    gone.txt（已删除）", "  photos", "    Holiday.jpg"}));
    EXPECT_EQ(status_of(window_), "共 3 个文件，其中 1 个已删除");
}

struct FilterCase {
    std::string name;
    bool only_deleted;
    std::string search;
    Lines rows;
};

// Reuses the fixture, so each parameter starts from the same freshly opened root.
class Filters : public RestoreWindowTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(Filters, NarrowTheTree) {
    part<QCheckBox>(window_, "restore_only_deleted")->setChecked(GetParam().only_deleted);
    part<QLineEdit>(window_, "restore_search")->setText(QString::fromStdString(GetParam().search));
    EXPECT_EQ(tree_rows(), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    OnlyDeletedAndSearch, Filters,
    ::testing::Values(FilterCase{"OnlyDeleted", true, "", {"整个备份", "  docs", "    gone.txt（已删除）"}},
                      FilterCase{"NameInAnyCase", false, "holi", {"整个备份", "  photos", "    Holiday.jpg"}},
                      FilterCase{"Both", true, "A.TXT", {"整个备份"}}),
    [](const auto& info) { return info.param.name; });

// Row 0 is the archived version: its time is known only to the day, and column 4 gives its path
// inside the backup root. Row 1 is the current copy. The file actions stay disabled until a
// version row is chosen.
TEST_F(RestoreWindowTest, SelectingAFileListsItsVersionsAndEnablesItsActions) {
    select("a.txt");
    ASSERT_EQ(versions()->topLevelItemCount(), 2);
    EXPECT_EQ(version_row(0)[0], "旧版本");
    EXPECT_NE(version_row(0)[1].find("（仅知日期）"), std::string::npos);
    EXPECT_EQ(version_row(0)[4], "archive/changed/2024-05-02/docs/a.txt");
    EXPECT_EQ(version_row(1)[0], "当前副本");
    EXPECT_FALSE(button("restore_open")->isEnabled());

    select_version(0);
    for (const char* name : {"restore_open", "restore_version_to", "restore_version_in_place"}) {
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    }
    // Restoring a folder as of a time applies to folders only; selecting docs also empties the
    // version list.
    EXPECT_FALSE(button("restore_folder_as_of")->isEnabled());
    select("docs");
    EXPECT_EQ(versions()->topLevelItemCount(), 0);
    EXPECT_TRUE(button("restore_folder_as_of")->isEnabled());
    EXPECT_TRUE(button("restore_deleted")->isEnabled());
}

TEST_F(RestoreWindowTest, RestoresOneVersionIntoTheChosenFolderWithOnlyStopEnabledMeanwhile) {
    dialogs_->picked_folder = utf8_from_path(tmp_ / "out");
    select("a.txt");
    select_version(0);
    button("restore_version_to")->click();
    // Checked right after the click, before any event processing: the job has already begun, and
    // only Stop is enabled.
    EXPECT_TRUE(window_.busy());
    EXPECT_TRUE(button("restore_stop")->isEnabled());
    EXPECT_FALSE(button("restore_version_to")->isEnabled());
    EXPECT_FALSE(button("restore_refresh")->isEnabled());
    wait_until_idle(window_);

    EXPECT_EQ(read_tree(tmp_ / "out"), (std::map<std::string, std::string>{{"a.txt", "a before"}}));
    // 8 bytes is the length of "a before", the archived content.
    EXPECT_EQ(status_of(window_), "已恢复 1 个文件，共 8 字节");
    EXPECT_TRUE(dialogs_->warnings.empty());
    EXPECT_FALSE(button("restore_stop")->isEnabled());
    EXPECT_TRUE(button("restore_version_to")->isEnabled());
}

TEST_F(RestoreWindowTest, RestoreOfAFolderIntoANonEmptyFolderIsRefusedWithTheReason) {
    make_tree(tmp_ / "full", {{"mine.txt", "m"}});
    dialogs_->picked_folder = utf8_from_path(tmp_ / "full");
    select("docs");
    button("restore_folder_as_of")->click();
    wait_until_idle(window_);

    // The refusal reason appears both as a warning and as the status text, and the non-empty
    // target keeps its file unchanged.
    const std::string reason = "恢复目标文件夹不是空的：" + utf8_from_path(tmp_ / "full") + "。请选择一个不存在或空的文件夹。";
    EXPECT_EQ(dialogs_->warnings, Lines{"无法恢复|" + reason});
    EXPECT_EQ(status_of(window_), reason);
    EXPECT_EQ(read_tree(tmp_ / "full"), (std::map<std::string, std::string>{{"mine.txt", "m"}}));
}

TEST_F(RestoreWindowTest, OpenShowsAReadOnlyCopyOfTheVersion) {
    select("a.txt");
    select_version(0);
    button("restore_open")->click();
    wait_until_idle(window_);
    ASSERT_EQ(dialogs_->opened.size(), 1u);
    const fs::path copy = dialogs_->opened.front();
    EXPECT_EQ(copy.filename(), "a.txt");
    EXPECT_EQ(read_file(copy), "a before");
    // The copy handed to open_file has its owner write bit cleared; the test gives the bit back
    // before removing the copy's folder.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(copy.parent_path());
}

// The main window's own open_tool_window, past the scripted one that only records the command.
using RestoreWindowFromMenuTest = WindowTest;

TEST_F(RestoreWindowFromMenuTest, OpensOverTheMainWindowOnTheFormsBackupRootOrSaysWhyNot) {
    const fs::path root = home / "backup";
    make_backup_root(root);
    // The cases are a valid root, an empty root field, and a root that does not exist; each one
    // must still open the window and explain itself in the status line.
    const std::pair<std::string, std::string> cases[] = {
        {utf8_from_path(root), "共 3 个文件，其中 1 个已删除"},
        {"", "尚未设置备份根目录：请先在主窗口中填写“备份根目录”"},
        {utf8_from_path(home / "missing"), "无法读取备份根目录：" + utf8_from_path(home / "missing")},
    };
    for (const auto& [dst, status] : cases) {
        SCOPED_TRACE(dst);
        app->dst_var.set(dst);
        window.MainWindow::open_tool_window(MenuCommand::Restore);
        auto* opened = window.findChild<RestoreWindow*>(RESTORE_WINDOW_NAME);
        ASSERT_NE(opened, nullptr);
        EXPECT_TRUE(opened->isVisible());
        wait_until_idle(*opened);
        EXPECT_EQ(status_of(*opened), status);
        // Each pass opens again on a new root, yet only one RestoreWindow exists, so the existing
        // window is reused and reloads the root.
        EXPECT_EQ(window.findChildren<RestoreWindow*>().size(), 1);
    }
}

}  // namespace
}  // namespace tamsel::testing
