/*
 * Answers counter dumps and resets from signals. A dedicated thread sits in sigwait and calls
 * write_counters, which writes the layer's JSON to the counters file or to standard error.
 */
#include "counter_signals.h"

#include <pthread.h>

#include <csignal>
#include <cstdio>

namespace tamsel::fuse_layer {

namespace {

// SIGRTMIN only ends the waiting thread.
sigset_t handled_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGUSR2);
    sigaddset(&set, SIGRTMIN);
    return set;
}

void answer_signals(Layer& layer) {
    const sigset_t set = handled_signals();
    for (;;) {
        int signal = 0;
        // A failed sigwait also ends the thread, after which no further signal is answered.
        if (sigwait(&set, &signal) != 0 || signal == SIGRTMIN) return;
        if (signal == SIGUSR1) write_counters(layer);
        // The file written after a reset tells a waiting reader that it is done.
        if (signal == SIGUSR2) {
            layer.counters.reset();
            write_counters(layer);
        }
    }
}

}  // namespace

void write_counters(const Layer& layer) {
    const std::string text = layer.counters.json();
    if (layer.options.counters_file.empty()) {
        std::fputs(text.c_str(), stderr);
    } else if (!write_file_whole(layer.options.counters_file, text)) {
        std::perror(("tamsel_test_fs: cannot write " + layer.options.counters_file).c_str());
    }
}

CounterSignals::CounterSignals(Layer& layer) {
    const sigset_t set = handled_signals();
    // Blocked here so that threads created afterwards, the waiter included, inherit the mask;
    // sigwait needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    waiter_ = std::thread(answer_signals, std::ref(layer));
}

CounterSignals::~CounterSignals() {
    // Sent to the waiter thread alone, so its sigwait returns and the loop exits before join.
    pthread_kill(waiter_.native_handle(), SIGRTMIN);
    waiter_.join();
}

}  // namespace tamsel::fuse_layer
