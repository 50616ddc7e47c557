#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace tamsel {

// How many files a run works on at once. A backup root that answers slowly (a network share,
// where every request is a round trip) is kept busy with many requests in flight; a local disk
// gets about one per processor core, as a USB hard disk gets slower with more writers.
inline constexpr std::chrono::microseconds SLOW_ANSWER{300};
inline constexpr std::size_t MOST_FILES_AT_ONCE = 16;

// `max_jobs` caps the size when above 0; `cores` is 0 when unknown.
std::size_t pool_size(std::chrono::nanoseconds answer_time, unsigned cores, int max_jobs);

// How long the backup root takes to answer: the median of five looks at it.
std::chrono::nanoseconds answer_time_of(const std::filesystem::path& root);

// "同时处理的文件数：{size}（备份盘每次访问约 {ms} 毫秒）"
std::string pool_size_text(std::size_t size, std::chrono::nanoseconds answer_time);

}  // namespace tamsel
