#include "worker_fixture.h"

#include <ctime>

#include "common/path_text.h"

namespace tamsel::testing {

std::string shown(const std::string& generic_rel) {
    return utf8_from_path(path_from_utf8(generic_rel).make_preferred());
}

std::vector<std::string> RunRecord::kinds() const {
    std::vector<std::string> result;
    for (const WorkerEvent& event : events) result.push_back(event.kind);
    return result;
}

std::vector<std::string> RunRecord::texts(const std::string& kind) const {
    std::vector<std::string> result;
    for (const WorkerEvent& event : events) {
        if (event.kind == kind) result.push_back(std::get<std::string>(event.payload));
    }
    return result;
}

std::vector<ProgressInfo> RunRecord::progress() const {
    std::vector<ProgressInfo> result;
    for (const WorkerEvent& event : events) {
        if (event.kind == "progress") result.push_back(std::get<ProgressInfo>(event.payload));
    }
    return result;
}

std::optional<BackupStats> RunRecord::stats() const {
    for (const WorkerEvent& event : events) {
        if (event.kind == "stats") return std::get<BackupStats>(event.payload);
    }
    return std::nullopt;
}

bool RunRecord::finished() const {
    EXPECT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, "finished");
    return std::get<bool>(events.back().payload);
}

RunRecord drain(EventQueue& queue) {
    RunRecord record;
    while (auto event = queue.try_pop()) record.events.push_back(std::move(*event));
    return record;
}

WorkerTest::WorkerTest() { tzset(); }

std::chrono::system_clock::time_point WorkerTest::start_time() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 5} + hours{23} + minutes{59} + seconds{59};
}

BackupWorker WorkerTest::make_worker(const std::string& mode, const std::string& compare,
                                     std::optional<std::string> log_file) {
    return BackupWorker(utf8_from_path(src_), utf8_from_path(dst_), compare, mode, queue_, std::move(log_file),
                        [this] { return start_time() + std::chrono::seconds(clock_readings_++); });
}

RunRecord WorkerTest::run(const std::string& mode, const std::string& compare, std::optional<std::string> log_file) {
    clock_readings_ = 0;
    make_worker(mode, compare, std::move(log_file)).run();
    return drain(*queue_);
}

}  // namespace tamsel::testing
