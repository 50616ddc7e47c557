#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "schedule/plan_form.h"
#include "tree_fixture.h"

namespace tamsel::testing {

// Runs each test in the Asia/Shanghai zone (UTC+8, no daylight saving), restoring the old zone afterwards.
class ShanghaiTime : public ::testing::Test {
protected:
    ShanghaiTime() { tzset(); }

    // A local moment written "YYYY-MM-DD HH:MM:SS".
    static std::chrono::system_clock::time_point at(const std::string& text) {
        std::tm local{};
        std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec);
        local.tm_year -= 1900;
        local.tm_mon -= 1;
        local.tm_isdst = -1;
        return std::chrono::system_clock::from_time_t(std::mktime(&local));
    }

    static double seconds_at(const std::string& text) {
        return std::chrono::duration<double>(at(text).time_since_epoch()).count();
    }

private:
    // Declared first so it runs last: the zone is read again once the variable is restored.
    struct ZoneReload {
        ~ZoneReload() { tzset(); }
    } reload_;
    ScopedEnv zone_{"TZ", SHANGHAI_ZONE};
};

// A plan that is on, with weekdays as a "1000100" mask from Monday, the given times in the first slots
// (all enabled), and the interval and delay switched on when given.
inline PlanForm plan_on(const std::string& days, std::initializer_list<std::string> times, const char* interval = nullptr,
                        const char* delay = nullptr) {
    PlanForm plan;
    plan.enabled = true;
    for (std::size_t day = 0; day < days.size() && day < plan.days.size(); ++day) plan.days[day] = days[day] == '1';
    std::size_t slot = 0;
    for (const auto& time : times) {
        plan.time_enables[slot] = true;
        plan.times[slot++] = time;
    }
    if (interval) {
        plan.interval_enabled = true;
        plan.interval_text = interval;
    }
    if (delay) {
        plan.delay_enabled = true;
        plan.delay_text = delay;
    }
    return plan;
}

}  // namespace tamsel::testing
