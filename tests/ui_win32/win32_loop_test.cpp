#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ui_win32/win32_loop.h"
#include "win32_probe.h"

namespace tamsel::testing {
namespace {

using namespace std::chrono_literals;

TEST(Win32LoopTest, TimersFireOnceAndCancelledOnesNever) {
    win32::Win32Loop loop;
    std::vector<int> fired;
    loop.after(60, [&] { fired.push_back(2); });
    const TimerId cancelled = loop.after(0, [&] { fired.push_back(99); });
    loop.after(0, [&] {
        fired.push_back(1);
        loop.after(0, [&] { fired.push_back(3); });  // armed from inside a callback
    });
    loop.cancel(cancelled);
    loop.cancel(cancelled);  // a second cancel, or one of a fired timer, hits nothing

    ASSERT_TRUE(pump_until([&] { return fired.size() >= 3; }, 10s));
    pump_until([] { return false; }, 100ms);  // room for a wrong extra firing
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3})) << "each live timer fires once, the cancelled one never";
}

}  // namespace
}  // namespace tamsel::testing
