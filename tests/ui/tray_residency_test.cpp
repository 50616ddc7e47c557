// Runs for real only under the tray residency wrapper, which starts a virtual X display with
// a tray host and sets TAMSEL_TRAY_HOST to "ready" or to the reason it could not.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QSystemTrayIcon>

#include <cstdlib>

#include "ui/qt_tray.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

// The tray host may take a moment to claim the tray after it starts.
bool tray_host_appears() {
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (QSystemTrayIcon::isSystemTrayAvailable()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    return false;
}

class TrayResidencyTest : public WindowTest {
protected:
    TrayResidencyTest() : WindowTest(false, &qt_tray) {}
    void SetUp() override {
        const char* host = std::getenv("TAMSEL_TRAY_HOST");
        if (host == nullptr) GTEST_SKIP() << "runs in the ui_tray_residency test, under Xvfb with a tray host";
        if (std::string(host) != "ready") GTEST_SKIP() << host;
        if (!tray_host_appears()) GTEST_SKIP() << "no tray host claimed the tray on the virtual display";
        WindowTest::SetUp();
    }
    QtTray qt_tray;
};

TEST_F(TrayResidencyTest, HideWithdrawsTheWindowAndCreatesTheIconOnce) {
    ASSERT_TRUE(app->tray_available);
    window.show();
    app->hide_to_tray();
    EXPECT_FALSE(window.isVisible());
    ASSERT_NE(qt_tray.icon(), nullptr);
    EXPECT_TRUE(qt_tray.icon()->isVisible());
    EXPECT_TRUE(qt_tray.icon()->toolTip().startsWith("上次成功备份：从未｜下次：")) << qt_tray.icon()->toolTip().toStdString();
    QSystemTrayIcon* const first = qt_tray.icon();
    ASSERT_EQ(tray.balloons.size(), 1u);

    app->show_normal();
    EXPECT_TRUE(window.isVisible());
    app->hide_to_tray();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(qt_tray.icon(), first);
    EXPECT_EQ(tray.icons_created, 1);
    EXPECT_EQ(tray.balloons.size(), 1u) << "a second hide shows no balloon";
}

TEST_F(TrayResidencyTest, MenuOffersShowRunAndExitWithShowAsDefault) {
    app->hide_to_tray();
    ASSERT_NE(qt_tray.icon(), nullptr);
    const QMenu* menu = qt_tray.icon()->contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction* action : menu->actions()) items << action->text();
    EXPECT_EQ(items, QStringList({"显示窗口", "立即备份一次", "退出程序"}));
    EXPECT_EQ(menu->defaultAction(), menu->actions().front());

    Q_EMIT qt_tray.icon()->activated(QSystemTrayIcon::DoubleClick);
    loop.run_due(0);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace tamsel::testing
