#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace tamsel {

// When the bytes of a file that takes long are worth reporting: once the file has taken a
// second, then at most five times a second. Quick files report nothing, so the window
// shows their names as before.
class FileBytesThrottle {
public:
    using Clock = std::chrono::steady_clock;

    void begin(Clock::time_point now) {
        started_ = now;
        last_sent_.reset();
    }

    // The milliseconds since the file began when a report is due now, else nothing.
    std::optional<std::int64_t> due(Clock::time_point now) {
        using namespace std::chrono;
        if (now - started_ < seconds(1)) return std::nullopt;
        if (last_sent_ && now - *last_sent_ < milliseconds(200)) return std::nullopt;
        last_sent_ = now;
        return duration_cast<milliseconds>(now - started_).count();
    }

private:
    Clock::time_point started_{};
    std::optional<Clock::time_point> last_sent_;
};

}  // namespace tamsel
