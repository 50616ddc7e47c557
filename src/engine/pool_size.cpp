/*
 * Sizes a run's pool from how fast the backup root answers: answer_time_of times the root,
 * pool_size chooses the count, and pool_size_text words it for the log.
 */
#include "engine/pool_size.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <system_error>

namespace tamsel {

std::size_t pool_size(std::chrono::nanoseconds answer_time, unsigned cores, int max_jobs) {
    // Slow roots get MOST_FILES_AT_ONCE; otherwise one per core, and still one when cores is 0.
    const std::size_t wanted = answer_time >= SLOW_ANSWER ? MOST_FILES_AT_ONCE : std::max(1u, cores);
    if (max_jobs <= 0) return wanted;
    return std::min(wanted, static_cast<std::size_t>(max_jobs));
}

std::chrono::nanoseconds answer_time_of(const std::filesystem::path& root) {
    using Clock = std::chrono::steady_clock;
    std::array<std::chrono::nanoseconds, 5> times{};
    for (std::chrono::nanoseconds& time : times) {
        const Clock::time_point start = Clock::now();
        std::error_code ec;
        static_cast<void>(std::filesystem::status(root, ec));
        time = Clock::now() - start;
    }
    // After nth_element, index 2 holds the median of the five, so one stray slow look does not
    // decide the result.
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

std::string pool_size_text(std::size_t size, std::chrono::nanoseconds answer_time) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.2f", std::chrono::duration<double, std::milli>(answer_time).count());
    return "同时处理的文件数：" + std::to_string(size) + "（备份盘每次访问约 " + ms + " 毫秒）";
}

}  // namespace tamsel
