#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "app/background_job.h"

namespace tamsel {

// A background job for a window of this shell, polled by a timer that `owner` holds.
std::unique_ptr<BackgroundJob> window_job(QObject* owner, BackgroundJob::Progress on_progress,
                                          std::function<void()> on_over);

}  // namespace tamsel
