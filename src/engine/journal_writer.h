#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/journal_format.h"

namespace tamsel::journal {

// Appends one run's records to its backup root's journal in batches: written at least once
// a second and whenever flush() is asked (at the end of each pass), never with an fsync per
// record, so a killed run loses at most its last second and the local speed holds.
class JournalWriter {
public:
    explicit JournalWriter(std::filesystem::path backup_root);

    void add(const Record& record);
    void flush();

    // The first failure to write, once; later records are dropped.
    std::optional<std::string> take_failure();

private:
    using Clock = std::chrono::steady_clock;

    std::filesystem::path folder_;
    std::string month_file_;  // the file the batch belongs to
    std::string batch_;
    Clock::time_point last_flush_ = Clock::now();
    bool failed_ = false;
    std::optional<std::string> failure_;
};

}  // namespace tamsel::journal
