/*
 * Drives a whole backup through the main window with the real engine: folders are typed, start is
 * clicked, and the test pumps Qt events and the app's event polling until the run ends, then
 * checks the mirrored files and the result line. A second test checks the browse button with a
 * picked and a cancelled folder.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "common/path_text.h"
#include "ui/elided_label.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

// A backup by hand through the window, with the real backup engine.
class EndToEndTest : public WindowTest {
protected:
    AppPorts ports() override {
        AppPorts result = WindowTest::ports();
        // Only the worker factory changes, so the run copies real files while the other ports stay
        // as the base fixture sets them.
        result.worker_factory = engine_worker_factory();
        return result;
    }

    // The event pump's passes, as the 150 ms timer would run them.
    void pump_until_idle() {
        QDeadlineTimer deadline(30000);
        do {
            // do-while so at least one pass runs; the loop stops once start is enabled again or
            // after 30 seconds.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            app->_poll_events();
        } while (!widget<QPushButton>("btn_start")->isEnabled() && !deadline.hasExpired());
    }

    TempDir work;
};

TEST_F(EndToEndTest, TypedFoldersAndStartGiveABackupAndItsResult) {
    make_tree(work / "src", {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
    QTest::keyClicks(widget<QLineEdit>("src_entry"), QString::fromStdString(utf8_from_path(work / "src")));
    QTest::keyClicks(widget<QLineEdit>("dst_entry"), QString::fromStdString(utf8_from_path(work / "dst")));

    widget<QPushButton>("btn_start")->click();
    // Any warning means the run was refused; its first text is printed.
    ASSERT_TRUE(window.warnings.empty()) << window.warnings.front();
    EXPECT_TRUE(widget<QPushButton>("btn_stop")->isEnabled());
    pump_until_idle();

    EXPECT_EQ(read_tree(work / "dst" / "mirror"), (std::map<std::string, std::string>{{"a.txt", "alpha"}, {"sub/b.txt", "beta"}}));
    // Two new files, a.txt and sub/b.txt, give 新建 2 with nothing updated, deleted or skipped.
    EXPECT_EQ(widget<ElidedLabel>("last_result_value")->full_text().toStdString(), "备份完成｜新建 2｜更新 0｜删除 0｜跳过 0");
    EXPECT_EQ(widget<QProgressBar>("progress")->value(), 100);
    EXPECT_FALSE(widget<QPushButton>("btn_stop")->isEnabled());
    EXPECT_TRUE(std::filesystem::exists(home / ".tamsel_backup_config.json")) << "a manual run saves the settings first";
}

TEST_F(EndToEndTest, BrowseSetsTheFieldAndCancelKeepsIt) {
    window.picked_folder = utf8_from_path(work.path());
    widget<QPushButton>("browse_dst")->click();
    EXPECT_EQ(widget<QLineEdit>("dst_entry")->text().toStdString(), utf8_from_path(work.path()));
    // An empty pick stands for a cancelled dialog, so the field keeps the folder picked before.
    window.picked_folder.clear();
    widget<QPushButton>("browse_dst")->click();
    EXPECT_EQ(app->dst_var.get(), utf8_from_path(work.path()));
}

}  // namespace
}  // namespace tamsel::testing
