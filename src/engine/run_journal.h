#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/backup_stats.h"
#include "engine/backup_worker.h"
#include "engine/journal_writer.h"
#include "engine/run_options.h"

namespace tamsel {

// One run's records in the backup root's journal, in the engine's own terms: the run writes
// it only while it holds the run lock. A journal that can't be written never stops the run;
// take_failure() says why once, for one log line.
class RunJournal {
public:
    RunJournal(const std::filesystem::path& backup_root, NowFunction now);

    void begin(const RunOptions& options, const std::filesystem::path& source);
    void log(const std::string& text);
    // `rel` relative to the mirror or new-files area; `archive` where a copy went, in the root.
    void file(const char* op, const std::filesystem::path& rel, const std::optional<std::filesystem::path>& archive,
              std::int64_t size, std::int64_t mtime);
    void end(const char* result, const BackupStats& counters);
    // Archive cleanup waits for the user's word, or has it; written at once, since either
    // decides what later runs may remove.
    void hold_cleanup(std::int64_t percent);
    void release_cleanup();
    void flush() { writer_.flush(); }
    std::optional<std::string> take_failure() { return writer_.take_failure(); }

private:
    void add(journal::Body body);

    std::filesystem::path root_;
    NowFunction now_;
    std::string run_id_;
    journal::JournalWriter writer_;
};

}  // namespace tamsel
