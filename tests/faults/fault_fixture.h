#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/backup_worker.h"
#include "tree_fixture.h"

namespace tamsel::testing {

using Files = std::map<std::string, std::string>;  // relative path ("/"-separated) -> bytes
using Versions = std::set<std::pair<std::string, std::string>>;  // (relative path, bytes), several per path

// Everything one run sent, in order.
struct RunResult {
    std::vector<WorkerEvent> events;

    bool finished() const;  // the payload of the last event, which must be "finished"
    std::optional<BackupStats> stats() const;
    std::vector<std::string> logs() const;
    std::int64_t last_done() const;  // files done in the last "progress", 0 without one
    std::int64_t logs_starting(const std::string& prefix) const;
};

RunResult drain_run(EventQueue& queue);

// One worker run to its end on the calling thread.
RunResult run_backup_now(const std::filesystem::path& src, const std::filesystem::path& dst,
                         const std::string& mode = "mirror", const std::string& compare = "mtime");

// A mirror run by times and sizes, one file after another: a run held on one file then moves
// nothing else meanwhile.
RunOptions one_file_at_a_time();

// Invariant "counters that add up" on a completed run: new + update + skip + failed copies = total,
// the last progress shows new + update + skip, and errors = failed copies + failed archivings.
void expect_counters_add_up(const RunResult& run);

// Every regular file under `root` (links to files followed, links to folders not entered,
// leftover temporary copies left out).
// Folders that can't be listed and entries beyond the path limit are passed over.
Files read_files(const std::filesystem::path& root);

// Leftover temporary copies anywhere under `root`.
std::vector<std::filesystem::path> partial_files(const std::filesystem::path& root);

// Invariant "no backup copy lost": every file of `old_mirror` is, byte for byte, in "mirror" under
// its relative path or in an archive folder under that path or its numbered "{stem}_{i}{suffix}" form.
void expect_nothing_lost(const std::filesystem::path& backup_root, const Versions& old_versions);
void expect_nothing_lost(const std::filesystem::path& backup_root, const Files& old_mirror);

// Invariant "no partial file under a final name": every file now in "mirror" holds either its
// old backup copy or its source file, whole.
void expect_whole_files(const std::filesystem::path& backup_root, const Files& old_mirror, const Files& source);

// A source file that is a named pipe: a copy of it stays open until the test feeds it,
// which holds a run in the middle of its copy pass for as long as the test needs.
class PipeSource {
public:
    explicit PipeSource(const std::filesystem::path& pipe);
    ~PipeSource();
    PipeSource(const PipeSource&) = delete;
    PipeSource& operator=(const PipeSource&) = delete;
    // Blocks until a copy has opened the pipe for reading.
    void wait_until_opened();
    // Writes `bytes` and closes the pipe, so the copy ends.
    void feed_and_close(const std::string& bytes);
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace tamsel::testing
