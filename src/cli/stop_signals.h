#pragma once

#include <atomic>

namespace tamsel::cli {

// From now on the first SIGINT or SIGTERM is only recorded (the runner asks the
// worker to stop); a second one ends the process at once, by that signal.
void install_stop_signals();

bool stop_requested();

// The flag the first signal sets, for work that watches a stop flag itself (a restore's copies).
const std::atomic<bool>* stop_flag();

}  // namespace tamsel::cli
