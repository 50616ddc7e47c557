/*
 * Checks that `InstanceGuard` ties instances to a settings file path. A first guard with nobody
 * listening cannot hand over. Once it listens, a second guard on the same path hands its arguments
 * over. The listener has already received them when `hand_over` returns, and a guard for a
 * different path finds no one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_win32/instance_guard.h"

namespace tamsel::testing {
namespace {

TEST(Win32InstanceGuardTest, ASecondLaunchHandsItsArgumentsToTheRunningOne) {
    const std::filesystem::path config = L"C:\\instance-test\\.tamsel_backup_config.json";
    win32::InstanceGuard first(config);
    EXPECT_FALSE(first.hand_over({"--start-hidden"}));  // nobody runs yet
    std::vector<std::vector<std::string>> received;
    first.listen([&received](const std::vector<std::string>& args) { received.push_back(args); });

    const win32::InstanceGuard second(config);
    EXPECT_TRUE(second.hand_over({"--autostart", "文件夹 名"}));
    // Checked straight after hand_over, with no message pumping, so the hand-over completes within
    // the call.
    ASSERT_EQ(received.size(), 1U);
    // A non-ASCII argument with a space arrives as one intact string.
    EXPECT_EQ(received.front(), (std::vector<std::string>{"--autostart", "文件夹 名"}));

    const win32::InstanceGuard other_settings(L"C:\\elsewhere\\.tamsel_backup_config.json");
    EXPECT_FALSE(other_settings.hand_over({}));
}

}  // namespace
}  // namespace tamsel::testing
