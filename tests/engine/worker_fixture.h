#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backup_worker.h"
#include "tree_fixture.h"

namespace tamsel::testing {

// Everything one run sent, in order.
struct RunRecord {
    std::vector<WorkerEvent> events;

    std::vector<std::string> kinds() const;
    std::vector<std::string> texts(const std::string& kind) const;  // "log" or "phase"
    std::vector<event::Progress> progress() const;
    std::optional<BackupStats> stats() const;
    bool finished() const;  // the payload of the last event, which must be "finished"
    std::string end_line() const;  // the end line "finished" carries
};

// The line that names the pool of the fixture's runs.
inline const std::string POOL_LINE = "同时处理的文件数：4（备份盘每次访问约 1.00 毫秒）";

// A relative path written with "/" as the worker shows it: in the platform's separators.
std::string shown(const std::string& generic_rel);

// Drains the queue into a record.
RunRecord drain(EventQueue& queue);

// A source folder, a backup root and a clock in UTC that starts at 2024-03-05 23:59:59
// and moves one second on each reading, so a run crosses midnight after its start.
class WorkerTest : public ::testing::Test {
protected:
    WorkerTest();

    RunRecord run(const std::string& mode = "mirror", const std::string& compare = "mtime",
                  std::optional<std::string> log_file = std::nullopt);
    BackupWorker make_worker(const std::string& mode, const std::string& compare,
                             std::optional<std::string> log_file = std::nullopt);

    static std::chrono::system_clock::time_point start_time();
    static constexpr const char* RUN_DATE = "2024-03-05";

    ScopedEnv tz_{"TZ", "UTC"};
    TempDir tmp_;
    std::filesystem::path src_ = tmp_ / "src";
    std::filesystem::path dst_ = tmp_ / "dst";
    std::shared_ptr<EventQueue> queue_ = std::make_shared<EventQueue>();
    int clock_readings_ = 0;
    std::optional<TargetTraits> traits_;
    // The runs' cap on files worked on at once, and how long they take the backup root to answer
    // (measured when unset): by default four files at once, so every run here has a pool.
    int max_jobs_ = 4;
    std::optional<std::chrono::nanoseconds> answer_time_ = std::chrono::milliseconds(1);
    // The journal's clock stands still unless a test moves it, so the run's own clock readings stay as counted.
    std::chrono::system_clock::time_point journal_time_ = start_time();  // what the runs take the backup root to hold; probed when unset
};

}  // namespace tamsel::testing
