/*
 * Implements the worker fixture's helpers. RunRecord reads back the events one run put on the
 * queue. WorkerTest builds a BackupWorker on the fixture's folders with a stepping clock, runs it
 * to the end and drains the queue into a record.
 */
#include "worker_fixture.h"

#include <ctime>

#include "common/path_text.h"

namespace tamsel::testing {

std::string shown(const std::string& generic_rel) {
    return utf8_from_path(path_from_utf8(generic_rel).make_preferred());
}

std::vector<std::string> RunRecord::kinds() const {
    std::vector<std::string> result;
    for (const WorkerEvent& event : events) result.emplace_back(event_kind(event.payload));
    return result;
}

// Only Log and Phase payloads carry text, so any other kind gives an empty list.
std::vector<std::string> RunRecord::texts(const std::string& kind) const {
    std::vector<std::string> result;
    for (const WorkerEvent& event : events) {
        if (event_kind(event.payload) != kind) continue;
        if (const auto* log = std::get_if<event::Log>(&event.payload)) result.push_back(log->text);
        if (const auto* phase = std::get_if<event::Phase>(&event.payload)) result.push_back(phase->text);
    }
    return result;
}

std::vector<event::Progress> RunRecord::progress() const {
    std::vector<event::Progress> result;
    for (const WorkerEvent& event : events) {
        if (const auto* progress = std::get_if<event::Progress>(&event.payload)) result.push_back(*progress);
    }
    return result;
}

// Gives the first Stats event, or nullopt if the run sent none.
std::optional<BackupStats> RunRecord::stats() const {
    for (const WorkerEvent& event : events) {
        if (const auto* stats = std::get_if<event::Stats>(&event.payload)) return stats->stats;
    }
    return std::nullopt;
}

// The checks record gtest failures but don't stop. If the last event isn't Finished, std::get
// throws.
bool RunRecord::finished() const {
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(event_kind(events.back().payload), "finished");
    const auto& finished = std::get<event::Finished>(events.back().payload);
    // Every end but the unhandled failure's carries the run's last log line as it is.
    const std::vector<std::string> logs = texts("log");
    if (!finished.end_line.starts_with("❌ 未处理异常：")) {
        EXPECT_EQ(finished.end_line, logs.empty() ? "" : logs.back());
    }
    return finished.ok;
}

std::string RunRecord::end_line() const { return std::get<event::Finished>(events.back().payload).end_line; }

RunRecord drain(EventQueue& queue) {
    RunRecord record;
    while (auto event = queue.try_pop()) record.events.push_back(std::move(*event));
    return record;
}

// tz_ has already set TZ to UTC; tzset makes the C time functions read it.
WorkerTest::WorkerTest() { tzset(); }

std::chrono::system_clock::time_point WorkerTest::start_time() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 5} + hours{23} + minutes{59} + seconds{59};
}

BackupWorker WorkerTest::make_worker(const std::string& mode, const std::string& compare,
                                     std::optional<std::string> log_file) {
    RunOptions options = parse_run_options(mode, compare);
    options.traits = traits_;
    options.max_jobs = max_jobs_;
    options.answer_time = answer_time_;
    return BackupWorker(utf8_from_path(src_), utf8_from_path(dst_), std::move(options), queue_, std::move(log_file),
                        [this] { return start_time() + std::chrono::seconds(clock_readings_++); },
                        [this] { return journal_time_; });
}

RunRecord WorkerTest::run(const std::string& mode, const std::string& compare, std::optional<std::string> log_file) {
    // Every run restarts the clock, so each run begins on RUN_DATE.
    clock_readings_ = 0;
    make_worker(mode, compare, std::move(log_file)).run();
    return drain(*queue_);
}

}  // namespace tamsel::testing
