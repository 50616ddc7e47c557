/*
 * Wraps the platform's reentrant local-time conversion and strftime, and turns system_clock
 * moments into local text or fractional epoch seconds.
 */
#include "common/local_time.h"

namespace tamsel {

std::optional<std::tm> to_local_tm(std::time_t seconds) {
    std::tm local{};
#ifdef _WIN32
    // localtime_s reports failure with a nonzero return, localtime_r with null.
    if (localtime_s(&local, &seconds) != 0) return std::nullopt;
#else
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
#endif
    return local;
}

std::string format_tm(const std::tm& local, const char* pattern) {
    char buffer[128];
    // strftime returns 0 when the result does not fit in 128 bytes, which yields an empty string.
    const std::size_t length = std::strftime(buffer, sizeof buffer, pattern, &local);
    return std::string(buffer, length);
}

std::string format_local_time(std::chrono::system_clock::time_point moment, const char* pattern) {
    return format_tm(to_local_tm(std::chrono::system_clock::to_time_t(moment)).value_or(std::tm{}), pattern);
}

double epoch_seconds(std::chrono::system_clock::time_point moment) {
    return std::chrono::duration<double>(moment.time_since_epoch()).count();
}

}  // namespace tamsel
