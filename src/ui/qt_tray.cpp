/*
 * Shows the tray icon through QSystemTrayIcon. load must succeed before create_icon, which builds
 * the menu and icon and wires the app's actions to them. set_picture, set_tooltip and balloon need
 * the icon and throw without it, while stop only hides an icon that exists.
 */
#include "ui/qt_tray.h"

#include <QImage>
#include <QPixmap>

#include <stdexcept>

#include "app/tray_icon_pixels.h"
#include "ui/qt_text.h"
#include "ui/tray_picture.h"

namespace tamsel {

bool QtTray::load() {
    // With no tray on the desktop, load fails and keeps no picture.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    picture_ = QIcon(QPixmap::fromImage(tray_picture()));
    return !picture_.isNull();
}

void QtTray::create_icon(const std::string& tooltip, TrayMenuActions actions) {
    if (picture_.isNull()) throw std::runtime_error("tray picture not loaded");
    // Kept in menu_ because the icon does not own its context menu.
    auto menu = std::make_unique<QMenu>();
    QAction* show = menu->addAction("显示窗口");
    QObject::connect(show, &QAction::triggered, menu.get(), actions.show);
    menu->setDefaultAction(show);
    QObject::connect(menu->addAction("立即备份一次"), &QAction::triggered, menu.get(), actions.run_now);
    QObject::connect(menu->addAction("退出程序"), &QAction::triggered, menu.get(), actions.exit);
    auto icon = std::make_unique<QSystemTrayIcon>(picture_);
    icon->setObjectName("tamsel_backup_tool");
    icon->setToolTip(qt_text(tooltip));
    icon->setContextMenu(menu.get());
    // Choosing the icon itself runs the default item, "显示窗口".
    QObject::connect(icon.get(), &QSystemTrayIcon::activated, icon.get(),
                     [show = actions.show](QSystemTrayIcon::ActivationReason reason) {
                         // Trigger is a single click; a context click only opens the menu.
                         if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) show();
                     });
    QObject::connect(icon.get(), &QSystemTrayIcon::messageClicked, icon.get(), actions.balloon_clicked);
    icon->show();
    menu_ = std::move(menu);
    icon_ = std::move(icon);
}

void QtTray::set_picture(const std::vector<std::uint8_t>& rgba) {
    if (!icon_) throw std::runtime_error("no tray icon");
    // The image only borrows the bytes, so it is copied before they go.
    const QImage image(rgba.data(), TRAY_ICON_SIZE, TRAY_ICON_SIZE, TRAY_ICON_SIZE * 4, QImage::Format_RGBA8888);
    // The image reads size × size × 4 bytes in rows of size × 4, e.g. 128 bytes a row for a
    // 32-pixel icon; the kept picture is also the one balloon shows.
    picture_ = QIcon(QPixmap::fromImage(image.copy()));
    icon_->setIcon(picture_);
}

void QtTray::set_tooltip(const std::string& text) {
    if (!icon_) throw std::runtime_error("no tray icon");
    icon_->setToolTip(qt_text(text));
}

void QtTray::balloon(const std::string& text, const std::string& title) {
    if (!icon_) throw std::runtime_error("no tray icon");
    // The message carries the current tray picture as its icon.
    icon_->showMessage(qt_text(title), qt_text(text), picture_);
}

void QtTray::stop() {
    // Before create_icon there is no icon, and stop does nothing.
    if (icon_) icon_->hide();
}

// Linux notification servers show a tray icon's new message in place of the one still on screen.
bool QtTray::balloons_replace() const {
#ifdef Q_OS_LINUX
    return true;
#else
    return false;
#endif
}

}  // namespace tamsel
