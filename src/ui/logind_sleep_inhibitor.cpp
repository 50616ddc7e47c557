/*
 * Takes and drops a logind sleep inhibitor lock over D-Bus, keeping the lock's file descriptor in
 * lock_ between hold and release.
 */
#include "ui/logind_sleep_inhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

#include "app/product.h"
#include "ui/qt_text.h"

namespace tamsel {

void LogindSleepInhibitor::hold(const std::string& why) {
    // A second hold while locked keeps the first lock and its reason.
    if (lock_.isValid()) return;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    call << QString("sleep") << qt_text(PRODUCT_NAME) << qt_text(why) << QString("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call);
    if (reply.isValid()) lock_ = reply.value();
}

// An empty descriptor replaces the held one, which ends the lock.
void LogindSleepInhibitor::release() { lock_ = QDBusUnixFileDescriptor(); }

}  // namespace tamsel
