// The Qt "归档清理" window on a small archive: the preview and "立即清理" come back from the
// window's job with the buttons idle meanwhile, the question under a hold, and the saved rules.
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/cleanup_texts.h"
#include "engine/run_journal.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

namespace fs = std::filesystem;

// Each test works on an archive holding one file in two dated folders, 3 bytes each, with the main
// window's destination pointing at it.
class CleanupWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        make_tree(root, {{"archive/changed/2000-01-01/a.txt", "old"}, {"archive/changed/2000-01-02/a.txt", "new"}});
        // The cleanup window reads its archive from the destination field, so it must be set
        // before the window opens.
        app->dst_var.set(root.string());
    }

    QDialog* open_window() {
        // The qualified call runs MainWindow's own open_tool_window rather than an override in the
        // test window, so a real dialog is built and can be found by name.
        window.MainWindow::open_tool_window(MenuCommand::Cleanup);
        return widget<QDialog>("cleanup_window");
    }

    // Clicks a button and waits for the job it started, seeing the buttons idle meanwhile.
    std::string answer_to(QDialog* dialog, const char* button_name) {
        auto* button = dialog->findChild<QPushButton*>(button_name);
        button->click();
        // A button still enabled after the click means the job ended at once, so there is nothing
        // to wait for.
        if (!button->isEnabled()) {
            EXPECT_TRUE(dialog->findChild<QProgressBar*>("cleanup_progress")->isVisible());
            EXPECT_FALSE(dialog->findChild<QPushButton*>("cleanup_save_button")->isEnabled());
            // Waits up to 20 seconds while Qt events are processed, so the job's result can reach
            // the dialog.
            EXPECT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 20000)) << "the job did not end";
        }
        EXPECT_FALSE(dialog->findChild<QProgressBar*>("cleanup_progress")->isVisible());
        return dialog->findChild<QPlainTextEdit*>("cleanup_preview")->toPlainText().toStdString();
    }

    static QStringList shown_texts(QDialog* dialog) {
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            // isHidden rather than isVisible, so labels count even when the dialog has never been
            // shown.
            if (!label->isHidden()) texts << label->text();
        }
        return texts;
    }

    static void set_rules(QDialog* dialog, int keep_days, int keep_versions) {
        // Relies on creation order: the first box is the days kept, the second the versions kept.
        auto boxes = dialog->findChildren<QSpinBox*>();
        ASSERT_EQ(boxes.size(), 2);
        boxes[0]->setValue(keep_days);
        boxes[1]->setValue(keep_versions);
    }

    bool old_there() const { return fs::exists(root / "archive/changed/2000-01-01/a.txt"); }

    fs::path root = home / "backup";
};

TEST_F(CleanupWindowTest, PreviewsAndSavesTheRules) {
    QDialog* dialog = open_window();
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    // Keeping zero versions brings up the no-floor warning; with 30 days both dated copies from
    // 2000 are past the limit.
    set_rules(dialog, 30, 0);
    EXPECT_TRUE(shown_texts(dialog).contains(QString::fromUtf8(NO_FLOOR_WARNING)));
    EXPECT_TRUE(answer_to(dialog, "cleanup_preview_button").starts_with("将删除 2 个旧版本"));
    // The preview reports two deletions but removes nothing.
    EXPECT_TRUE(old_there());
    dialog->findChild<QPushButton*>("cleanup_save_button")->click();
    EXPECT_EQ(app->cleanup_settings, (CleanupSettings{30, 0, 0, 0}));
    dialog->close();
}

TEST_F(CleanupWindowTest, CleanNowUnderAHoldAsksAndOnlyAYesRemoves) {
    // A journal hold of 45 makes the window show the hold and ask before cleaning.
    RunJournal(root, [this] { return clock.now(); }).hold_cleanup(45);
    QDialog* dialog = open_window();
    const std::string hold = "归档清理已暂停：上次运行替换或删除了 45% 的文件";
    EXPECT_TRUE(shown_texts(dialog).contains(QString::fromStdString(hold)));
    set_rules(dialog, 30, 0);

    window.yes = false;
    // Answering no returns the hold text as the result and leaves the files alone.
    EXPECT_EQ(answer_to(dialog, "cleanup_now_button"), hold);
    EXPECT_TRUE(old_there());

    window.yes = true;
    // Yes removes both old copies, 3 + 3 = 6 bytes, and the hold message goes away.
    EXPECT_EQ(answer_to(dialog, "cleanup_now_button"), "🧹 归档清理：删除 2 个旧版本，释放 6 字节");
    EXPECT_FALSE(old_there());
    EXPECT_FALSE(shown_texts(dialog).contains(QString::fromStdString(hold)));
    dialog->close();
}

}  // namespace
}  // namespace tamsel::testing
