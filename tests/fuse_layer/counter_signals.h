#pragma once

#include <thread>

#include "layer.h"

namespace tamsel::fuse_layer {

// Writes the counts to the --counters file (to standard error without one).
void write_counters(const Layer& layer);

// While it lives, SIGUSR1 writes the counts and SIGUSR2 sets them to zero and then writes them,
// on a thread of its own, so reading them makes no request to the served file system. Construct it before any
// other thread starts: the signals are blocked in every thread but its own.
class CounterSignals {
public:
    explicit CounterSignals(Layer& layer);
    ~CounterSignals();
    CounterSignals(const CounterSignals&) = delete;
    CounterSignals& operator=(const CounterSignals&) = delete;

private:
    std::thread waiter_;
};

}  // namespace tamsel::fuse_layer
