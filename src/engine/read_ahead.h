#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/compare_changed.h"

namespace tamsel {

// Reads the source side of the change test for files 0..count-1 on a second thread, a
// bounded number of files ahead of the copy pass. The copy pass then only waits for what
// the second thread has not read yet: read in turn with the backup copy's, the source's
// metadata reads are half the time of the unchanged rerun of 20,000 small files, and the
// source's digests half the time of the hash rerun.
// The source is never written by a run, so reading it a little earlier tells the same.
class SourceReadAhead {
public:
    using Reader = std::function<SourceFacts(std::size_t file)>;

    // `read` must not throw; it runs on the second thread (or here, when no thread can be had).
    SourceReadAhead(std::size_t count, Reader read);
    // Ends the second thread after the file it is reading, and waits for that.
    void stop();
    ~SourceReadAhead();
    SourceReadAhead(const SourceReadAhead&) = delete;
    SourceReadAhead& operator=(const SourceReadAhead&) = delete;

    // The facts of `file`; waits until they are read. Files are taken in increasing order;
    // one that is passed over is never read again.
    SourceFacts take(std::size_t file);

private:
    void read_all();
    void wait_for_room(std::size_t file);
    void wait_for_facts(std::size_t file);
    void free_slots_below(std::size_t file);
    void wake_if(std::size_t reached, const std::atomic<std::size_t>& awaited);

    static constexpr std::size_t WINDOW = 256;
    // A full window waits for a quarter of it to be taken: waking the reader for every file
    // taken would cost an unchanged rerun of 100,000 files almost three system calls per file.
    static constexpr std::size_t ROOM_BATCH = WINDOW / 4;
    static constexpr std::size_t NOBODY_WAITS = SIZE_MAX;

    Reader read_;
    std::size_t count_;
    std::vector<SourceFacts> slots_;
    std::atomic<std::size_t> produced_{0};  // facts of files below this are in their slots
    std::atomic<std::size_t> consumed_{0};  // slots of files below this may be reused
    std::atomic<bool> cancelled_{false};
    // Waiting only: each side says which count would let it go on, so the other wakes it
    // just then and otherwise never touches the lock.
    std::mutex mutex_;
    std::condition_variable moved_;
    std::atomic<std::size_t> reader_awaits_consumed_{NOBODY_WAITS};
    std::atomic<std::size_t> taker_awaits_produced_{NOBODY_WAITS};
    std::thread reader_;
};

}  // namespace tamsel
