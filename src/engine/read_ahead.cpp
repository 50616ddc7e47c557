#include "engine/read_ahead.h"

#include <system_error>
#include <utility>

#include "engine/wait_briefly.h"

namespace tamsel {

SourceReadAhead::SourceReadAhead(std::size_t count, Reader read)
    : read_(std::move(read)), count_(count), slots_(WINDOW) {
    try {
        reader_ = std::thread([this] { read_all(); });
    } catch (const std::system_error&) {
        // No second thread: take() reads each file itself.
    }
}

void SourceReadAhead::stop() {
    if (!reader_.joinable()) return;
    cancelled_.store(true);
    {
        const std::lock_guard lock(mutex_);
        moved_.notify_all();
    }
    reader_.join();
}

SourceReadAhead::~SourceReadAhead() { stop(); }

void SourceReadAhead::read_all() {
    for (std::size_t file = 0; file < count_; ++file) {
        wait_for_room(file);
        if (cancelled_.load()) return;
        slots_[file % WINDOW] = read_(file);
        produced_.store(file + 1);
        wake_if(file + 1, taker_awaits_produced_);
    }
}

void SourceReadAhead::wait_for_room(std::size_t file) {
    if (file < consumed_.load() + WINDOW) return;
    const std::size_t wanted = file + ROOM_BATCH - WINDOW;
    if (ready_soon([&] { return cancelled_.load() || consumed_.load() >= wanted; })) return;
    std::unique_lock lock(mutex_);
    reader_awaits_consumed_.store(wanted);
    moved_.wait(lock, [&] { return cancelled_.load() || consumed_.load() >= wanted; });
    reader_awaits_consumed_.store(NOBODY_WAITS);
}

void SourceReadAhead::wait_for_facts(std::size_t file) {
    if (ready_soon([&] { return produced_.load() > file; })) return;
    std::unique_lock lock(mutex_);
    taker_awaits_produced_.store(file + 1);
    moved_.wait(lock, [&] { return produced_.load() > file; });
    taker_awaits_produced_.store(NOBODY_WAITS);
}

// Called right after the count was raised to `reached`. Both sides store their count before
// reading the other's wish, and read the count again under the lock before sleeping, so one
// of them always sees the other: no wake-up is lost.
void SourceReadAhead::wake_if(std::size_t reached, const std::atomic<std::size_t>& awaited) {
    if (reached < awaited.load()) return;
    const std::lock_guard lock(mutex_);
    moved_.notify_all();
}

void SourceReadAhead::free_slots_below(std::size_t file) {
    consumed_.store(file);
    wake_if(file, reader_awaits_consumed_);
}

SourceFacts SourceReadAhead::take(std::size_t file) {
    if (!reader_.joinable()) return read_(file);
    // Files passed over free their slots, or the reader could wait for room forever.
    if (file > consumed_.load()) free_slots_below(file);
    wait_for_facts(file);
    SourceFacts facts = std::move(slots_[file % WINDOW]);
    free_slots_below(file + 1);
    return facts;
}

}  // namespace tamsel
