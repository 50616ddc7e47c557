/*
 * Checks what closing and the tray do to the main window: with a scripted tray a close hides into
 * the tray, the tray menu's exit destroys the window, and showing from the tray holds stay-on-top
 * only briefly; with no tray a close exits, and the real QtTray on a display without a
 * notification area falls back to minimising.
 */
#include <QSystemTrayIcon>
#include <QWindow>

#include "ui/qt_tray.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

class ClosingWithTrayTest : public WindowTest {
protected:
    // true gives the window a usable tray.
    ClosingWithTrayTest() : WindowTest(true) {}
};

TEST_F(ClosingWithTrayTest, CloseButtonHidesIntoTheTray) {
    window.show();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.destroyed());
    EXPECT_EQ(tray.icons_created, 1);
    // The first hide into the tray creates the icon once and shows one balloon.
    EXPECT_EQ(tray.balloons.size(), 1u);
}

TEST_F(ClosingWithTrayTest, ExitFromTheTrayMenuEndsTheWindow) {
    app->hide_to_tray();
    app->_tray_exit();
    loop.run_due(0);
    EXPECT_TRUE(window.destroyed());
    EXPECT_EQ(tray.stops, 1);
}

TEST_F(ClosingWithTrayTest, ShowingFromTheTrayStaysOnTopUntilReleased) {
    app->hide_to_tray();
    app->_tray_show();
    loop.run_due(0);
    ASSERT_TRUE(window.isVisible());
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    // After 200 ms stay-on-top is gone from both the native window and the widget flags, and the
    // window is still shown.
    loop.run_due(200);
    EXPECT_FALSE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible()) << "releasing stay-on-top must not hide the window";
}

using ClosingWithoutTrayTest = WindowTest;

TEST_F(ClosingWithoutTrayTest, CloseButtonExitsWhenIdle) {
    window.show();
    window.close();
    EXPECT_TRUE(window.destroyed());
    EXPECT_FALSE(window.isVisible());
}

// The real tray on a platform without a notification area.
class NoTrayHostTest : public WindowTest {
protected:
    NoTrayHostTest() : WindowTest(false, &qt_tray) {}
    void SetUp() override {
        // Skipped before the base SetUp, so no window is built where a real tray host exists.
        if (QSystemTrayIcon::isSystemTrayAvailable()) GTEST_SKIP() << "a tray host is present on this display";
        WindowTest::SetUp();
    }
    QtTray qt_tray;
};

TEST_F(NoTrayHostTest, HidingMinimises) {
    window.show();
    app->hide_to_tray();
    EXPECT_FALSE(app->tray_available);
    // With no tray host hiding minimises instead, and neither tray makes an icon.
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(tray.icons_created, 0);
    EXPECT_EQ(qt_tray.icon(), nullptr);
}

}  // namespace
}  // namespace tamsel::testing
