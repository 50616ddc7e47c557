#include "cli/stop_signals.h"

#include <csignal>

namespace tamsel::cli {

namespace {

volatile std::sig_atomic_t signals_seen = 0;

extern "C" void on_stop_signal(int signal_number) {
    if (signals_seen > 0) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
        return;
    }
    signals_seen = 1;
}

}  // namespace

void install_stop_signals() {
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
}

bool stop_requested() { return signals_seen > 0; }

}  // namespace tamsel::cli
