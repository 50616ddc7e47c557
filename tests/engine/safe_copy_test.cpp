#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <thread>

#include "engine/journal_format.h"
#include "engine/platform_files.h"
#include "engine/safe_copy.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* LEFTOVER = ".tamsel-partial-0123456789abcdef.tmp";

std::vector<fs::path> partial_files(const fs::path& root) {
    std::vector<fs::path> found;
    if (!fs::exists(root)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (is_partial_copy_name(entry.path().filename())) found.push_back(entry.path());
    }
    return found;
}

// Pipes, fork and POSIX permission bits have no counterpart under Windows; the Windows
// copy is tested in windows_engine_test.cpp.
#ifndef _WIN32
// Waits (generously; this is no speed test) until `ready` holds.
template <typename Ready>
bool wait_for(Ready&& ready) {
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
        if (ready()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// The sizes of the copies `pid` is writing below `root`: under a temporary name, or
// nameless (an open file whose link reads "<folder>/#<number> (deleted)").
std::vector<std::uintmax_t> copy_sizes(pid_t pid, const fs::path& root) {
    std::vector<std::uintmax_t> sizes;
    for (const fs::path& partial : partial_files(root)) sizes.push_back(fs::file_size(partial));
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(entry.path(), ec).string();
        const bool nameless = target.starts_with(root.string() + "/") && target.ends_with(" (deleted)") &&
                              target.find("/#") != std::string::npos;
        struct stat info {};
        if (nameless && ::stat(entry.path().c_str(), &info) == 0) sizes.push_back(static_cast<std::uintmax_t>(info.st_size));
    }
    return sizes;
}

// A source file that is a pipe holds its copy open for as long as the test wants:
// the copy has begun once the test's bytes show up in a partial file.
// Collects a started worker's events until its "finished", then waits for its thread to end.
void wait_for_end(const BackupWorker& worker, EventQueue& queue, RunRecord& record) {
    ASSERT_TRUE(wait_for([&] {
        for (auto& event : drain(queue).events) record.events.push_back(std::move(event));
        return !record.events.empty() && std::holds_alternative<event::Finished>(record.events.back().payload);
    }));
    ASSERT_TRUE(wait_for([&] { return !worker.is_alive(); }));
}

class PipeFeeder {
public:
    explicit PipeFeeder(const fs::path& pipe) {
        fs::create_directories(pipe.parent_path());
        if (mkfifo(pipe.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
        pipe_ = pipe;
    }
    ~PipeFeeder() { finish(); }
    // Blocks until the copy opens the pipe for reading.
    void feed(const std::string& bytes) {
        fd_ = ::open(pipe_.c_str(), O_WRONLY);
        ASSERT_GE(fd_, 0);
        ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // False once the reader has gone before taking it all.
    bool feed_more(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (put <= 0) return false;
            done += static_cast<std::size_t>(put);
        }
        return true;
    }
    void finish() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    fs::path pipe_;
    int fd_ = -1;
};
#endif

}  // namespace

#ifndef _WIN32
TEST(SafeCopy, KeepsTimesAndPermissionBitsAndLeavesNoTemporaryFile) {
    TempDir tmp;
    write_file(tmp / "src", "content");
    set_mtime(tmp / "src", 1234567890.5);
    fs::permissions(tmp / "src", fs::perms::owner_read | fs::perms::owner_exec);

    fs::create_directory(tmp / "out");
    platform::TargetFolders folders(tmp.path());
    copy_file_safely(tmp / "src", tmp / "out/dst", folders);

    EXPECT_EQ(read_file(tmp / "out/dst"), "content");
    EXPECT_EQ(fs::last_write_time(tmp / "out/dst"), fs::last_write_time(tmp / "src"));
    EXPECT_EQ(fs::status(tmp / "out/dst").permissions(), fs::perms::owner_read | fs::perms::owner_exec);
    struct stat src_info {}, dst_info {};
    ASSERT_EQ(stat((tmp / "src").c_str(), &src_info), 0);
    ASSERT_EQ(stat((tmp / "out/dst").c_str(), &dst_info), 0);
    EXPECT_EQ(dst_info.st_atim.tv_sec, src_info.st_atim.tv_sec);
    EXPECT_EQ(partial_files(tmp / "out"), std::vector<fs::path>{});
}
#endif

#ifndef _WIN32
// procfs makes no nameless files. Once a run's copy is refused one, the run's other copies take
// a temporary name at once, even on a file system that would make one; the next run tries again.
TEST(SafeCopy, ANamelessCopyRefusedOnceIsNotTriedAgainInTheSameRun) {
    const int probe = ::open("/proc", O_TMPFILE | O_WRONLY, 0600);
    if (probe >= 0) ::close(probe);
    if (probe >= 0 || errno != EOPNOTSUPP) GTEST_SKIP() << "/proc does not refuse nameless files here";
    TempDir tmp;
    write_file(tmp / "src", "content");

    CopyContext run;
    EXPECT_FALSE(platform::copy_to_new_file_unnamed_first(tmp / "src", "/proc/copy", &run));
    EXPECT_FALSE(platform::copy_to_new_file_unnamed_first(tmp / "src", tmp / "later", &run));
    EXPECT_FALSE(fs::exists(tmp / "later"));

    CopyContext next_run;
    EXPECT_TRUE(platform::copy_to_new_file_unnamed_first(tmp / "src", tmp / "later", &next_run));
    EXPECT_EQ(read_file(tmp / "later"), "content");
}
#endif

TEST(SafeCopy, FailedReplacementLeavesTheOldCopyInPlace) {
    TempDir tmp;
    write_file(tmp / "mirror/a.txt", "old copy");
    fs::create_directories(tmp / "archive");

    platform::TargetFolders folders(tmp.path());
    EXPECT_THROW(replace_file_safely(tmp / "vanished", tmp / "mirror/a.txt", tmp / "archive/a.txt", folders),
                 fs::filesystem_error);

    EXPECT_EQ(read_file(tmp / "mirror/a.txt"), "old copy");
    EXPECT_FALSE(fs::exists(tmp / "archive/a.txt"));
    EXPECT_EQ(partial_files(tmp.path()), std::vector<fs::path>{});
}

TEST(SafeCopy, RecognisesOnlyItsOwnTemporaryNames) {
    EXPECT_TRUE(is_partial_copy_name(LEFTOVER));
    EXPECT_FALSE(is_partial_copy_name(".tamsel-partial-.tmp"));
    EXPECT_FALSE(is_partial_copy_name("report.tmp"));
    EXPECT_FALSE(is_partial_copy_name(".tamsel-partial-0123.txt"));
    EXPECT_FALSE(is_partial_copy_name(".tamsel-partial-notes.tmp"));
    EXPECT_FALSE(is_partial_copy_name(".tamsel-partial-0123456789ABCDEF.tmp"));
}

#ifndef _WIN32
class KillDuringCopy : public WorkerTest, public ::testing::WithParamInterface<bool> {};

// GetParam(): whether an older backup copy exists, so the kill lands in a replacement.
TEST_P(KillDuringCopy, LeavesNoPartialFileUnderAFinalNameAndTheNextRunCleansUp) {
    const bool replacing = GetParam();
    if (replacing) {
        make_tree(src_, {{"data.bin", "old"}});
        run();
        fs::remove(src_ / "data.bin");
    }
    PipeFeeder pipe(src_ / "data.bin");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        make_worker("mirror", "mtime").run();
        _exit(0);
    }
    pipe.feed(std::string(4096, 'x'));
    const bool copying = wait_for([&] { return copy_sizes(child, dst_) == std::vector<std::uintmax_t>{4096}; });
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    pipe.finish();
    ASSERT_TRUE(copying);

    EXPECT_EQ(read_tree(dst_ / "mirror").count("data.bin"), replacing ? 1u : 0u);
    if (replacing) {
        EXPECT_EQ(read_file(dst_ / "mirror/data.bin"), "old");
    }
    EXPECT_EQ(read_tree(dst_ / "archive"), (std::map<std::string, std::string>{}));

    fs::remove(src_ / "data.bin");
    write_file(src_ / "data.bin", "the whole new content");
    const RunRecord next = run();

    EXPECT_EQ(partial_files(dst_), std::vector<fs::path>{});
    EXPECT_EQ(read_file(dst_ / "mirror/data.bin"), "the whole new content");
    EXPECT_EQ(next.stats()->total, 1);
    EXPECT_EQ(next.stats()->deleted, 0);
    EXPECT_EQ(next.stats()->new_ + next.stats()->update, 1);
}

INSTANTIATE_TEST_SUITE_P(NewAndReplaced, KillDuringCopy, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Replaced" : "New"; });

// A stop is noticed within a block of the file being copied, however big: the copy ends
// before the file's end, nothing of it is left, a replaced copy stays in the mirror, and the
// run ends as stopped before the next file (one file after another here; a pool's other files
// are the next test's).
class StopDuringCopy : public WorkerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StopDuringCopy, EndsTheCopyWithinABlockAndLeavesNothingOfIt) {
    const bool replacing = GetParam();
    max_jobs_ = 1;
    make_tree(src_, {{"sub/1.txt", "1"}});
    if (replacing) {
        make_tree(src_, {{"pipe", "old"}});
        set_mtime(src_ / "pipe", 1'000'000'000);
        ASSERT_TRUE(run("mirror", "mtime").finished());
        fs::remove(src_ / "pipe");
        drain(*queue_);
    }
    PipeFeeder pipe(src_ / "pipe");  // the only file at the top: copied first
    BackupWorker worker = make_worker("mirror", "mtime");
    worker.start();
    pipe.feed(std::string(1 << 20, 'x'));
    worker.stop();
    // More than a block follows; the copy stops reading at the block's end, so the rest is refused.
    ::signal(SIGPIPE, SIG_IGN);
    EXPECT_FALSE(pipe.feed_more(std::string(16 << 20, 'y')));
    pipe.finish();
    RunRecord record;
    ASSERT_NO_FATAL_FAILURE(wait_for_end(worker, *queue_, record));

    EXPECT_EQ(record.texts("log").back(), "⛔ 用户中断。");
    EXPECT_TRUE(record.progress().empty());
    EXPECT_FALSE(record.stats());
    EXPECT_FALSE(record.finished());
    const std::map<std::string, std::string> mirror_after =
        replacing ? std::map<std::string, std::string>{{"pipe", "old"}, {"sub/1.txt", "1"}}
                  : std::map<std::string, std::string>{};
    EXPECT_EQ(read_tree(dst_ / "mirror"), mirror_after);
    EXPECT_EQ(read_tree(dst_ / "archive"), (std::map<std::string, std::string>{}));
    EXPECT_EQ(std::get<journal::RunEnd>(journal::read_journal(dst_).back().body).result, "stopped");
}

INSTANTIATE_TEST_SUITE_P(NewAndReplaced, StopDuringCopy, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Replaced" : "New"; });

// With a pool, a copy that was made whole while another was in flight is told, counted and
// journaled before the stop's line: nothing lands on the disk unreported.
TEST_F(WorkerTest, AStopTellsWhatThePoolFinishedBeforeItsLastLine) {
    make_tree(src_, {{"sub/1.txt", "1"}});
    PipeFeeder pipe(src_ / "pipe");  // first in walk order, and never finished
    BackupWorker worker = make_worker("mirror", "mtime");
    worker.start();
    pipe.feed(std::string(1 << 20, 'x'));
    ASSERT_TRUE(wait_for([&] { return fs::exists(dst_ / "mirror/sub/1.txt"); }));
    worker.stop();
    ::signal(SIGPIPE, SIG_IGN);
    pipe.feed_more(std::string(16 << 20, 'y'));
    pipe.finish();
    RunRecord record;
    ASSERT_NO_FATAL_FAILURE(wait_for_end(worker, *queue_, record));

    const std::vector<std::string> logs = record.texts("log");
    EXPECT_EQ(std::vector<std::string>(logs.end() - 2, logs.end()),
              (std::vector<std::string>{"➕ 新建：" + shown("sub/1.txt"), "⛔ 用户中断。"}));
    EXPECT_EQ(record.progress(), (std::vector<event::Progress>{{1, 2, shown("sub/1.txt")}}));
    EXPECT_EQ(read_tree(dst_ / "mirror"), (std::map<std::string, std::string>{{"sub/1.txt", "1"}}));
    const auto records = journal::read_journal(dst_);
    EXPECT_EQ(std::get<journal::FileChange>(records.at(records.size() - 3).body).path, "sub/1.txt");
    EXPECT_EQ(std::get<journal::RunEnd>(records.back().body).result, "stopped");
}
#endif

class LeftoverPartial : public WorkerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(LeftoverPartial, IsRemovedNeverArchivedScannedOrCounted) {
    const std::string mode = GetParam();
    const fs::path area = dst_ / (mode == "mirror" ? "mirror" : "new_only");
    make_tree(src_, {{"sub/a.txt", "a"}, {std::string("sub/") + LEFTOVER, "stray in the source"}});
    make_tree(area, {{"sub/a.txt", "a"}, {std::string("sub/") + LEFTOVER, "half a copy"}});
    set_mtime(src_ / "sub/a.txt", 1000.0);
    set_mtime(area / "sub/a.txt", 1000.0);

    const RunRecord record = run(mode);

    EXPECT_EQ(record.stats()->total, 1);
    EXPECT_EQ(record.stats()->deleted, 0);
    EXPECT_EQ(partial_files(area), std::vector<fs::path>{});
    EXPECT_FALSE(fs::exists(dst_ / "archive"));
}

INSTANTIATE_TEST_SUITE_P(Areas, LeftoverPartial, ::testing::Values("mirror", "new_only"),
                         [](const auto& info) { return std::string(info.param); });
