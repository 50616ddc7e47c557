#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <string>

#include "ui/qt_loop.h"

namespace tamsel::testing {
namespace {

// Spins the event loop until `done` holds; a generous limit keeps a broken timer from hanging.
template <class Done>
void spin_until(Done done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(QtLoop, RunsTimersOnceAndNeverACancelledOne) {
    QtLoop loop;
    std::string order;
    loop.after(0, [&] { order += "a"; });
    const TimerId cancelled = loop.after(0, [&] { order += "x"; });
    loop.after(20, [&] {
        order += "c";
        loop.after(0, [&] { order += "d"; });  // armed from inside a callback
    });
    loop.cancel(cancelled);
    loop.cancel(cancelled);  // twice is harmless
    spin_until([&] { return order.size() >= 3; });
    // A later timer has fired, so the cancelled one had every chance to.
    bool sentinel = false;
    loop.after(30, [&] { sentinel = true; });
    spin_until([&] { return sentinel; });
    EXPECT_EQ(order, "acd");
}

}  // namespace
}  // namespace tamsel::testing
