/*
 * Tracks the backup disk's free space between readings: the bytes of each copy are taken off the
 * last reading until 64 MiB have been written or a second has passed, and then the disk is read
 * again.
 */
#include "engine/space_guard.h"

#include <algorithm>
#include <utility>

#include "common/bytes_text.h"

namespace tamsel {

SpaceGuard::SpaceGuard(Reading reading, std::int64_t reserve, std::function<Clock::time_point()> now)
    : reading_(std::move(reading)), reserve_(reserve), now_(std::move(now)) {
    read_now();
}

void SpaceGuard::read_now() {
    read_free_ = reading_();
    written_since_ = 0;
    read_at_ = now_();
}

SpaceGuard::Room SpaceGuard::room_for(std::int64_t size) {
    if (written_since_ >= READ_AFTER_BYTES || now_() - read_at_ >= std::chrono::seconds(1)) read_now();
    // The need is the size plus the larger of reserve and MARGIN; for example, a 1 MiB file with
    // no reserve needs 17 MiB.
    const std::int64_t need = size + std::max(reserve_, MARGIN);
    if (!read_free_) return Room{need, need};
    return Room{need, std::max<std::int64_t>(*read_free_ - written_since_, 0)};
}

void SpaceGuard::written(std::int64_t bytes) { written_since_ += bytes; }

std::string space_short_text(const SpaceGuard::Room& room) {
    return "❌ 备份盘空间不足：需要 " + bytes_text(room.need) + "，可用 " + bytes_text(room.free);
}

}  // namespace tamsel
