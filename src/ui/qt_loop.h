#pragma once

#include <QObject>

#include <functional>
#include <map>

#include "app/ports.h"

namespace tamsel {

// One-shot timers on the Qt event loop, cancelled by the id `after` gave.
class QtLoop : public QObject, public Loop {
public:
    TimerId after(int milliseconds, std::function<void()> callback) override;
    void cancel(TimerId id) override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    struct Pending {
        int qt_timer;
        std::function<void()> callback;
    };
    // Keyed by our own ids, which are never reused (Qt's timer ids are).
    std::map<TimerId, Pending> pending_;
    TimerId last_id_ = 0;
};

}  // namespace tamsel
