#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tamsel {

// Keeps a run from filling the backup disk: before each copy it tells whether the copy fits,
// from a reading of the free space taken at the run's start and again after every 64 MiB
// written or every second, with the bytes written since taken off in between.
class SpaceGuard {
public:
    using Clock = std::chrono::steady_clock;
    using Reading = std::function<std::optional<std::int64_t>()>;  // free bytes; nothing when unknown

    static constexpr std::int64_t MARGIN = std::int64_t{16} << 20;
    static constexpr std::int64_t READ_AFTER_BYTES = std::int64_t{64} << 20;

    // `reserve`: the free space a copy must leave, 0 for none; a copy always leaves MARGIN.
    SpaceGuard(Reading reading, std::int64_t reserve, std::function<Clock::time_point()> now = Clock::now);

    // What a copy of `size` bytes needs free, and how much is free now; a copy fits when
    // `free >= need`. An unknown reading always fits.
    struct Room {
        std::int64_t need = 0;
        std::int64_t free = 0;
        bool fits() const { return free >= need; }
    };
    Room room_for(std::int64_t size);

    void written(std::int64_t bytes);
    // Reads again at once: after a cleanup made room.
    void read_now();

private:
    Reading reading_;
    std::int64_t reserve_;
    std::function<Clock::time_point()> now_;
    std::optional<std::int64_t> read_free_;
    std::int64_t written_since_ = 0;
    Clock::time_point read_at_;
};

// "❌ 备份盘空间不足：需要 {need}，可用 {free}"
std::string space_short_text(const SpaceGuard::Room& room);

}  // namespace tamsel
