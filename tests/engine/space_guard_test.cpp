// The disk-space guard of a run, with the free space read from an injected reading: a copy
// that does not fit ends the run before it is written; short of the reserve, the archive
// cleanup is asked for room first.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/journal_format.h"
#include "engine/space_guard.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

constexpr std::int64_t MIB = std::int64_t{1} << 20;

class SpaceGuardRunTest : public WorkerTest {
protected:
    // A run whose disk has `free_` bytes free, less what the run wrote.
    RunRecord run_with(ArchiveHooks hooks, const std::string& mode = "mirror") {
        hooks.free_space = [this](const fs::path&) { return free_; };
        clock_readings_ = 0;
        BackupWorker worker = make_worker(mode, "mtime");
        worker.set_archive_hooks(std::move(hooks));
        worker.run();
        return drain(*queue_);
    }
    std::string last_journal_result() const {
        std::string result;
        for (const journal::Record& record : journal::read_journal(dst_)) {
            if (const auto* end = std::get_if<journal::RunEnd>(&record.body)) result = end->result;
        }
        return result;
    }

    std::optional<std::int64_t> free_ = 100 * MIB;
};

TEST_F(SpaceGuardRunTest, ACopyThatWouldNotLeaveTheMarginEndsTheRunBeforeItIsWritten) {
    for (const std::string mode : {"mirror", "new_only"}) {
        fs::remove_all(dst_);
        make_tree(src_, {{"b.txt", std::string(MIB, 'b')}});
        free_ = 16 * MIB + 1;
        const RunRecord record = run_with({}, mode);
        EXPECT_FALSE(record.finished()) << mode;
        EXPECT_EQ(record.end_line(), "❌ 备份盘空间不足：需要 17.0 MB，可用 16.0 MB") << mode;
        EXPECT_FALSE(record.stats()) << mode;
        EXPECT_EQ(read_tree(dst_ / (mode == "mirror" ? "mirror" : "new_only")), (std::map<std::string, std::string>{}))
            << mode;
        EXPECT_EQ(last_journal_result(), "failed") << mode;
    }
}

TEST_F(SpaceGuardRunTest, AnUnknownOrAmpleReadingLetsTheRunComplete) {
    make_tree(src_, {{"a.txt", "a"}});
    free_ = std::nullopt;
    EXPECT_TRUE(run_with({}).finished());
    make_tree(src_, {{"b.txt", "b"}});
    free_ = 17 * MIB;
    EXPECT_TRUE(run_with({}).finished());
}

TEST_F(SpaceGuardRunTest, ShortOfTheReserveTheCleanupIsAskedForRoomFirst) {
    make_tree(src_, {{"a.txt", std::string(MIB, 'a')}});
    std::vector<std::int64_t> asked;
    ArchiveHooks hooks;
    hooks.reserve_bytes = 50 * MIB;
    hooks.make_room = [&](const RunSoFar& run, std::int64_t bytes) {
        asked.push_back(bytes);
        EXPECT_EQ(run.backup_root, dst_);
        *free_ += 10 * MIB;
        return 10 * MIB;
    };
    free_ = 45 * MIB;
    EXPECT_TRUE(run_with(hooks).finished());
    EXPECT_EQ(asked, std::vector<std::int64_t>{6 * MIB});

    // Room it could not make ends the run as plainly.
    make_tree(src_, {{"b.txt", std::string(MIB, 'b')}});
    hooks.make_room = [&](const RunSoFar&, std::int64_t) { return std::int64_t{0}; };
    free_ = 45 * MIB;
    const RunRecord record = run_with(hooks);
    EXPECT_FALSE(record.finished());
    EXPECT_EQ(record.end_line(), "❌ 备份盘空间不足：需要 51.0 MB，可用 45.0 MB");
}

// With a pool, the copy that finds the disk short of the reserve is done again on the run's own
// thread once the pool's other files are done: the cleanup makes room alone, nothing is
// written meanwhile, and every file is still told in walk order.
TEST_F(SpaceGuardRunTest, ThePoolStandsStillWhileTheCleanupMakesRoom) {
    std::map<std::string, std::string> files;
    for (char letter = 'a'; letter < 'i'; ++letter) files[std::string(1, letter) + ".bin"] = std::string(MIB, letter);
    make_tree(src_, files);
    int calls = 0;
    bool nothing_written_meanwhile = true;
    ArchiveHooks hooks;
    hooks.reserve_bytes = 50 * MIB;
    hooks.make_room = [&](const RunSoFar&, std::int64_t) {
        ++calls;
        const std::size_t before = read_tree(dst_ / "mirror").size();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        nothing_written_meanwhile = nothing_written_meanwhile && read_tree(dst_ / "mirror").size() == before;
        *free_ += 100 * MIB;
        return 100 * MIB;
    };
    const auto new_lines = [](const RunRecord& record) {
        std::vector<std::string> told;
        for (const std::string& line : record.texts("log")) {
            if (line.starts_with("➕ 新建：")) told.push_back(line);
        }
        return told;
    };
    free_ = 54 * MIB;  // room for four of the copies above the reserve
    const RunRecord pooled = run_with(hooks);
    EXPECT_TRUE(pooled.finished());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(nothing_written_meanwhile);
    EXPECT_EQ(read_tree(dst_ / "mirror"), files);

    fs::remove_all(dst_);
    max_jobs_ = 1;
    free_ = 54 * MIB;
    const RunRecord alone = run_with(hooks);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(new_lines(pooled), new_lines(alone));
    EXPECT_EQ(new_lines(pooled).size(), files.size());
}

TEST(SpaceGuard, TakesTheBytesWrittenOffUntil64MiBOrASecondCallsForANewReading) {
    int readings = 0;
    SpaceGuard::Clock::time_point now{};
    SpaceGuard guard(
        [&] {
            ++readings;
            return std::optional<std::int64_t>(200 * MIB);
        },
        0, [&] { return now; });
    EXPECT_EQ(guard.room_for(MIB).free, 200 * MIB);
    guard.written(63 * MIB);
    const SpaceGuard::Room room = guard.room_for(MIB);
    EXPECT_EQ(room.free, 137 * MIB);
    EXPECT_EQ(room.need, 17 * MIB);
    guard.written(MIB);
    EXPECT_EQ(guard.room_for(MIB).free, 200 * MIB);
    EXPECT_EQ(readings, 2);

    guard.written(MIB);
    now += std::chrono::milliseconds(999);
    EXPECT_EQ(guard.room_for(0).free, 199 * MIB);
    now += std::chrono::milliseconds(1);
    EXPECT_EQ(guard.room_for(0).free, 200 * MIB);
    EXPECT_EQ(readings, 3);
}

}  // namespace
