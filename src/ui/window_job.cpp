/*
 * Builds a BackgroundJob whose polling runs on a Qt timer owned by `owner`. The job switches the
 * timer on and off through its first callback, and each timeout calls the job's poll() on the UI
 * thread.
 */
#include "ui/window_job.h"

#include <QTimer>

namespace tamsel {

std::unique_ptr<BackgroundJob> window_job(QObject* owner, BackgroundJob::Progress on_progress,
                                          std::function<void()> on_over) {
    auto* timer = new QTimer(owner);
    timer->setInterval(BACKGROUND_JOB_POLL_MS);
    auto job = std::make_unique<BackgroundJob>([timer](bool on) { on ? timer->start() : timer->stop(); },
                                               std::move(on_progress), std::move(on_over));
    // A raw pointer is captured because the unique_ptr itself moves out to the caller.
    QObject::connect(timer, &QTimer::timeout, owner, [polled = job.get()] { polled->poll(); });
    return job;
}

}  // namespace tamsel
