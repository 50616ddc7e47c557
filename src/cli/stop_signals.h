#pragma once

namespace tamsel::cli {

// From now on the first SIGINT or SIGTERM is only recorded (the runner asks the
// worker to stop); a second one ends the process at once, by that signal.
void install_stop_signals();

bool stop_requested();

}  // namespace tamsel::cli
