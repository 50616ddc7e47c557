#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace tamsel {

// Thrown between two blocks of a copy or digest once a stop is asked for; a partial copy
// then goes like that of any interrupted copy.
class CopyStopped : public std::exception {
public:
    const char* what() const noexcept override { return "stopped"; }
};

// What the copies and digests of one run share: the stop flag, noticed between blocks of
// at most BLOCK_BYTES; a report of the bytes done after each block but the last (called on
// the thread doing the work; it must not throw); and what the target refused once, so the
// refusal costs one round trip per run, not one per file.
struct CopyContext {
    static constexpr std::size_t BLOCK_BYTES = std::size_t{8} << 20;

    const std::atomic<bool>* stop = nullptr;
    std::function<void(std::uint64_t done, std::uint64_t size)> on_block;
    std::atomic<bool> permissions_refused{false};
    std::atomic<bool> nameless_refused{false};  // the target's file system makes no nameless files

    void check_stop() const {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) throw CopyStopped();
    }
    void after_block(std::uint64_t done, std::uint64_t size) const {
        check_stop();
        if (on_block) on_block(done, size);
    }
};

// Tells a context (if any) of the bytes done, each time another BLOCK_BYTES are through.
class BlockReporter {
public:
    BlockReporter(const CopyContext* context, std::uint64_t size) : context_(context), size_(size) {
        if (context_ != nullptr) context_->check_stop();
    }
    void add(std::uint64_t total) {
        if (context_ == nullptr || total - reported_ < CopyContext::BLOCK_BYTES) return;
        reported_ = total;
        context_->after_block(total, size_);
    }

private:
    const CopyContext* context_;
    std::uint64_t size_;
    std::uint64_t reported_ = 0;
};

}  // namespace tamsel
