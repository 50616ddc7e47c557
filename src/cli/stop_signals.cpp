#include "cli/stop_signals.h"

#include <csignal>

namespace tamsel::cli {

namespace {

// A lock-free atomic may be touched from a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> signal_seen{false};

extern "C" void on_stop_signal(int signal_number) {
    if (signal_seen.load()) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
        return;
    }
    signal_seen.store(true);
}

}  // namespace

void install_stop_signals() {
    std::signal(SIGINT, on_stop_signal);
    std::signal(SIGTERM, on_stop_signal);
}

bool stop_requested() { return signal_seen.load(); }

const std::atomic<bool>* stop_flag() { return &signal_seen; }

}  // namespace tamsel::cli
