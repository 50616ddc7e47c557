#pragma once

#include <chrono>

namespace tamsel {

// Most waits for another of the run's threads last one small file. Sleeping on a lock for
// those makes the hash rerun of 100,000 files ten times slower: waking a sleeping processor
// is slow, above all in a virtual machine. So a waiter looks again for a short while first.
template <typename Ready>
bool ready_soon(Ready&& ready) {
    constexpr auto SPIN = std::chrono::microseconds(50);
    const auto until = std::chrono::steady_clock::now() + SPIN;
    do {
        for (int look = 0; look < 100; ++look) {
            if (ready()) return true;
        }
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

}  // namespace tamsel
