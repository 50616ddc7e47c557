/*
 * Formats a byte count: under 1024 as whole bytes, otherwise divided by 1024 until it is below
 * 1024 or reaches TB.
 */
#include "common/bytes_text.h"

#include <cstdio>
#include <iterator>

namespace tamsel {

std::string bytes_text(std::int64_t bytes) {
    if (bytes < 1024) return std::to_string(bytes) + " 字节";
    static constexpr const char* UNITS[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes) / 1024;
    std::size_t unit = 0;
    // 1536 gives 1.5, which is below 1024, so the result is "1.5 KB"; values past 1024 TB stay in
    // TB.
    while (value >= 1024 && unit + 1 < std::size(UNITS)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", value, UNITS[unit]);
    return text;
}

}  // namespace tamsel
