/*
 * Formats byte counts, durations and the current-file progress line. file_bytes_text derives the
 * speed and the remaining time from the event's done, size and elapsed figures, and uses size_text
 * and minutes_seconds_text to write them.
 */
#include "app/file_bytes_text.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tamsel {

namespace {

constexpr std::array<const char*, 3> UNITS{"KB", "MB", "GB"};
constexpr double STEP = 1024.0;

}  // namespace

std::string size_text(double bytes) {
    // Negatives count as 0 and fractions are cut off: 512.9 gives "512 B".
    if (bytes < STEP) return std::to_string(static_cast<std::int64_t>(std::max(bytes, 0.0))) + " B";
    double value = bytes / STEP;
    std::size_t unit = 0;
    // 1023.96 KB would print as "1024.0 KB": that is a step up already.
    while (unit + 1 < UNITS.size() && std::round(value * 10) / 10 >= STEP) {
        value /= STEP;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, UNITS[unit]);
    return text;
}

std::string minutes_seconds_text(std::int64_t seconds) {
    const std::int64_t rest = seconds % 60;
    // 125 gives "2:05".
    return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

std::string file_bytes_text(const event::FileBytes& bytes) {
    // Bytes per second; no elapsed time gives 0.
    const double speed =
        bytes.elapsed_ms > 0 ? static_cast<double>(bytes.done) * 1000.0 / static_cast<double>(bytes.elapsed_ms) : 0.0;
    // done beyond size counts as nothing left.
    const double left = static_cast<double>(std::max<std::int64_t>(bytes.size - bytes.done, 0));
    // Nothing read yet gives no speed to reckon with.
    const std::string remaining =
        left == 0 ? "0:00"
                  : speed > 0 ? minutes_seconds_text(static_cast<std::int64_t>(std::ceil(left / speed))) : "--:--";
    return std::string(bytes.digest ? "正在校验：" : "正在复制：") + bytes.rel_path + "｜" +
           size_text(static_cast<double>(bytes.done)) + " / " + size_text(static_cast<double>(bytes.size)) + "｜" +
           size_text(speed) + "/s｜剩余约 " + remaining;
}

}  // namespace tamsel
