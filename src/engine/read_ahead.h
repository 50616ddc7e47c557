#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

#include "engine/compare_changed.h"

namespace tamsel {

// Reads the source side of the change test for files 0..count-1 on a second thread, a
// bounded number of files ahead of the copy pass. The copy pass then only waits for what
// the second thread has not read yet: the unchanged rerun of 20,000 small files spent half
// its time on the source's metadata reads and the hash rerun half on the source's digests,
// each one after the other with the backup copy's.
// The source is never written by a run, so reading it a little earlier tells the same.
class SourceReadAhead {
public:
    using Reader = std::function<SourceFacts(std::size_t file)>;

    // `read` must not throw; it runs on the second thread (or here, when no thread can be had).
    SourceReadAhead(std::size_t count, Reader read);
    // Ends the second thread after the file it is reading.
    ~SourceReadAhead();
    SourceReadAhead(const SourceReadAhead&) = delete;
    SourceReadAhead& operator=(const SourceReadAhead&) = delete;

    // The facts of `file`; waits until they are read. Files are taken in increasing order;
    // one that is passed over is never read again.
    SourceFacts take(std::size_t file);

private:
    void read_all();

    static constexpr std::size_t WINDOW = 256;
    Reader read_;
    std::size_t count_;
    std::vector<SourceFacts> slots_;
    std::atomic<std::size_t> produced_{0};  // facts of files below this are in their slots
    std::atomic<std::size_t> consumed_{0};  // slots of files below this may be reused
    std::atomic<bool> cancelled_{false};
    std::thread reader_;
};

}  // namespace tamsel
