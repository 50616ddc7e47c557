/*
 * Runs one-shot callbacks on Qt timers. after starts a precise Qt timer and files it under a fresh
 * id. The timer event kills the Qt timer and runs the matching callback once. cancel kills and
 * forgets an entry that has not yet run.
 */
#include "ui/qt_loop.h"

#include <QTimerEvent>

#include <algorithm>

namespace tamsel {

TimerId QtLoop::after(int milliseconds, std::function<void()> callback) {
    // Negative delays are clamped to zero and fire as soon as the loop reaches them.
    const int qt_timer = startTimer(std::max(milliseconds, 0), Qt::PreciseTimer);
    pending_.emplace(++last_id_, Pending{qt_timer, std::move(callback)});
    return last_id_;
}

void QtLoop::cancel(TimerId id) {
    const auto found = pending_.find(id);
    if (found == pending_.end()) return;
    killTimer(found->second.qt_timer);
    pending_.erase(found);
}

void QtLoop::timerEvent(QTimerEvent* event) {
    // Killed at once, so each Qt timer fires only one time.
    killTimer(event->timerId());
    const auto found = std::find_if(pending_.begin(), pending_.end(),
                                    [event](const auto& entry) { return entry.second.qt_timer == event->timerId(); });
    if (found == pending_.end()) return;
    // Out of the table first: the callback may arm new timers or cancel others.
    const std::function<void()> callback = std::move(found->second.callback);
    pending_.erase(found);
    callback();
}

}  // namespace tamsel
