// SIGKILL at seeded random points of mirror runs with changes and deletions pending, each followed
// by a clean rerun. Invariants after each kill: no source file modified, no backup copy lost, no
// partial file under a final name. After each rerun: the backup equals the source, every version
// the mirror ever held is in the mirror or an archive, no temporary copy is left, the counters add up.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "child_process.h"
#include "fault_fixture.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

constexpr int WANTED_KILLS = 32;
constexpr int MAX_ROUNDS = 64;
constexpr int FILES = 200;

class KilledRuns : public ::testing::Test {
protected:
    std::uint32_t seed() const {
        const char* text = std::getenv("TAMSEL_FAULT_SEED");
        return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : 20240611u;
    }

    std::string rel_name(int number) {
        return "d" + std::to_string(number % 7) + "/s" + std::to_string(number % 3) + "/f" + std::to_string(number) +
               ".bin";
    }

    // Unique bytes per version, some large enough that a kill can land inside a copy.
    void write_version(const std::string& rel, int round) {
        std::uniform_int_distribution<int> small(0, 2048);
        const std::size_t size = random_() % 20 == 0 ? 64 * 1024 : static_cast<std::size_t>(small(random_));
        std::string bytes = "round " + std::to_string(round) + " of " + rel + "\n";
        bytes.append(size, static_cast<char>('a' + round % 26));
        write_file(src_ / rel, bytes);
        // A new whole second per version, so the time test sees every change.
        set_mtime(src_ / rel, 1'600'000'000.0 + round * 10);
    }

    // Edits, deletions and additions for the next run.
    void make_changes(int round) {
        std::vector<std::string> present;
        for (const auto& [rel, bytes] : read_files(src_)) present.push_back(rel);
        std::shuffle(present.begin(), present.end(), random_);
        for (std::size_t i = 0; i < 30 && i < present.size(); ++i) write_version(present[i], round);
        for (std::size_t i = 30; i < 40 && i < present.size(); ++i) fs::remove(src_ / present[i]);
        for (int i = 0; i < 10; ++i) write_version(rel_name(next_number_++), round);
    }

    void remember_versions(const Files& mirror) {
        for (const auto& version : mirror) seen_.insert(version);
    }

    // Starts the child and kills it after a seeded number of its lines and a seeded pause.
    // True when the kill met a running child.
    bool killed_mid_run(std::size_t lines_before_kill, int pause_us) {
        ChildProcess child({BACKUP_CHILD_PATH, src_.string(), dst_.string(), "mirror", "mtime"});
        for (std::size_t i = 0; i < lines_before_kill; ++i) {
            if (!child.read_line()) break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause_us));
        child.kill_now();
        const int status = child.wait();
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    TempDir tmp_;
    fs::path src_ = tmp_ / "src";
    fs::path dst_ = tmp_ / "dst";
    std::mt19937 random_{seed()};
    int next_number_ = 0;
    Versions seen_;  // every version the mirror has held
};

TEST_F(KilledRuns, EveryKillIsRepairedByTheNextRunWithNothingLost) {
    for (; next_number_ < FILES; ++next_number_) write_version(rel_name(next_number_), 0);
    ASSERT_TRUE(run_backup_now(src_, dst_).finished());
    remember_versions(read_files(dst_ / "mirror"));

    int rounds = 0;
    int kills = 0;
    while (kills < WANTED_KILLS && rounds < MAX_ROUNDS) {
        ++rounds;
        make_changes(rounds);
        const Files source = read_files(src_);
        const Files old_mirror = read_files(dst_ / "mirror");
        // A run prints a few lines per file; aim anywhere from before the first copy to the deletion pass.
        std::uniform_int_distribution<std::size_t> lines(0, source.size() + 80);
        std::uniform_int_distribution<int> pause(0, 3000);
        const bool killed = killed_mid_run(lines(random_), pause(random_));
        kills += killed ? 1 : 0;
        SCOPED_TRACE("round " + std::to_string(rounds) + (killed ? ", killed" : ", ran to its end"));

        EXPECT_EQ(read_files(src_), source);
        expect_nothing_lost(dst_, old_mirror);
        expect_whole_files(dst_, old_mirror, source);
        const Files after_kill = read_files(dst_ / "mirror");
        remember_versions(after_kill);

        const RunResult rerun = run_backup_now(src_, dst_);
        ASSERT_TRUE(rerun.finished()) << "a killed run blocked the next one";
        expect_counters_add_up(rerun);
        EXPECT_EQ(rerun.stats()->errors, 0);
        const Files after_rerun = read_files(dst_ / "mirror");
        EXPECT_EQ(after_rerun, source);
        EXPECT_EQ(partial_files(dst_), std::vector<fs::path>{});
        expect_nothing_lost(dst_, after_kill);
        remember_versions(after_rerun);
        if (::testing::Test::HasFailure()) break;
    }
    expect_nothing_lost(dst_, seen_);
    std::cout << "kill points tried: " << rounds << ", of which " << kills << " killed a running backup (seed "
              << seed() << ")" << std::endl;
    EXPECT_GE(kills, 30);
}

}  // namespace
}  // namespace tamsel::testing
