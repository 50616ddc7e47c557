#include "engine/read_ahead.h"

#include <system_error>
#include <utility>

namespace tamsel {

SourceReadAhead::SourceReadAhead(std::size_t count, Reader read)
    : read_(std::move(read)), count_(count), slots_(WINDOW) {
    try {
        reader_ = std::thread([this] { read_all(); });
    } catch (const std::system_error&) {
        // No second thread: take() reads each file itself.
    }
}

SourceReadAhead::~SourceReadAhead() {
    if (!reader_.joinable()) return;
    cancelled_.store(true);
    consumed_.store(count_ + WINDOW);
    consumed_.notify_one();
    reader_.join();
}

void SourceReadAhead::read_all() {
    for (std::size_t file = 0; file < count_; ++file) {
        for (std::size_t free_from = consumed_.load(std::memory_order_acquire); file >= free_from + WINDOW;
             free_from = consumed_.load(std::memory_order_acquire)) {
            consumed_.wait(free_from, std::memory_order_acquire);
        }
        if (cancelled_.load()) return;
        slots_[file % WINDOW] = read_(file);
        produced_.store(file + 1, std::memory_order_release);
        produced_.notify_one();
    }
}

SourceFacts SourceReadAhead::take(std::size_t file) {
    if (!reader_.joinable()) return read_(file);
    if (file > consumed_.load(std::memory_order_relaxed)) {
        // Files passed over free their slots, or the reader could wait for room forever.
        consumed_.store(file, std::memory_order_release);
        consumed_.notify_one();
    }
    for (std::size_t ready = produced_.load(std::memory_order_acquire); ready <= file;
         ready = produced_.load(std::memory_order_acquire)) {
        produced_.wait(ready, std::memory_order_acquire);
    }
    SourceFacts facts = std::move(slots_[file % WINDOW]);
    consumed_.store(file + 1, std::memory_order_release);
    consumed_.notify_one();
    return facts;
}

}  // namespace tamsel
