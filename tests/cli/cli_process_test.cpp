#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli_process.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel::testing;
using Lines = std::vector<std::string>;

namespace {

Lines lines_of(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

class CliRun : public ::testing::Test {
protected:
    Lines args(std::initializer_list<std::string> more = {}) const {
        Lines all{"--src", src_.string(), "--dst", dst_.string()};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    TempDir tmp_;
    fs::path src_ = tmp_ / "src";
    fs::path dst_ = tmp_ / "dst";
};

}  // namespace

TEST_F(CliRun, CompletedRunPrintsLogLinesThenTheSummaryAndWritesTheLogFile) {
    make_tree(src_, {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
    CliProcess cli(args({"--log-file", (tmp_ / "logs/run.log").string()}));
    const int status = cli.finish();

    EXPECT_EQ(exit_code(status), 0);
    const Lines out = lines_of(cli.out);
    EXPECT_EQ(Lines(out.end() - 4, out.end()),
              (Lines{"➕ 新建：a.txt", "➕ 新建：sub/b.txt", "✅ 备份完成。", "备份完成｜新建 2｜更新 0｜删除 0｜跳过 0"}));
    EXPECT_EQ(cli.err, "");  // no progress bar when stderr is not a terminal
    EXPECT_EQ(lines_of(read_file(tmp_ / "logs/run.log")).size(), out.size() - 1);
    EXPECT_EQ(read_tree(dst_ / "mirror"), read_tree(src_));
}

TEST_F(CliRun, QuietJsonRunPrintsOnlyTheJsonLine) {
    make_tree(src_, {{"a.txt", "alpha"}});
    CliProcess cli(args({"--quiet", "--json", "--mode", "new_only", "--compare", "hash"}));
    EXPECT_EQ(exit_code(cli.finish()), 0);
    const Lines out = lines_of(cli.out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].starts_with(R"({"ok":true,"stats":{"total":1,"new":1,"update":0,"skip":0,"deleted":0,"errors":0,)"))
        << out[0];
    EXPECT_TRUE(out[0].ends_with(R"("mode":"new_only","compare_mode":"hash"}})")) << out[0];
}

struct EndCase {
    std::string name;
    std::map<std::string, std::string> source;  // empty: no source folder at all
    bool dangling_link;
    int exit_code;
    std::string summary;  // "{src}" stands for the source folder
};

class CliEnds : public CliRun, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CliEnds, ExitStatusAndSummaryMatchTheEndOfTheRun) {
    if (!GetParam().source.empty()) make_tree(src_, GetParam().source);
    if (GetParam().dangling_link) fs::create_symlink(tmp_ / "nowhere", src_ / "dangling");
    CliProcess cli(args());
    EXPECT_EQ(exit_code(cli.finish()), GetParam().exit_code);
    std::string summary = GetParam().summary;
    if (const auto at = summary.find("{src}"); at != std::string::npos) summary.replace(at, 5, src_.string());
    EXPECT_EQ(lines_of(cli.out).back(), summary);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CliEnds,
    ::testing::Values(EndCase{"MissingSource", {}, false, 2, "❌ 源目录不存在：{src}"},
                      EndCase{"EmptySource", {{"only/empty/", ""}}, false, 0, "任务结束，但本次没有可汇总结果"},
                      EndCase{"FileFails", {{"a.txt", "alpha"}}, true, 1, "备份完成，但有 1 个错误｜新建 1｜更新 0｜删除 0｜跳过 0"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliRun, UsageErrorExits64WithUsageOnStderr) {
    CliProcess cli({"--src", src_.string(), "--nope"});
    EXPECT_EQ(exit_code(cli.finish()), 64);
    EXPECT_EQ(cli.out, "");
    EXPECT_TRUE(cli.err.starts_with("tamsel-backup-cli：未知选项：--nope\n用法：")) << cli.err;
}

TEST_F(CliRun, HelpAndVersionGoToStdout) {
    CliProcess help({"--help"});
    EXPECT_EQ(exit_code(help.finish()), 0);
    EXPECT_TRUE(help.out.starts_with("用法：tamsel-backup-cli")) << help.out;
    CliProcess version({"--version"});
    EXPECT_EQ(exit_code(version.finish()), 0);
    EXPECT_TRUE(version.out.starts_with("tamsel-backup-cli ")) << version.out;
}

// A pipe as the first source file (the only one at the top) keeps the copy waiting
// until the test writes to it; one file after another, the stop is noticed before the next
// file (a pool's stop is the engine tests' subject).
class CliSignals : public CliRun {
protected:
    void SetUp() override {
        make_tree(src_, {{"sub/later.txt", "later"}});
        ASSERT_EQ(mkfifo((src_ / "pipe").c_str(), 0600), 0);
    }
    // The write end of the pipe, opened once the run is reading it: a signal sent earlier could be
    // noticed before the pipe's copy even starts.
    int pipe_writer_once_read() {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const int fd = ::open((src_ / "pipe").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0 || errno != ENXIO) return fd;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    // Waits (bounded) until a thread of the run is blocked reading the pipe: a stop sent earlier
    // could be noticed as the copy begins, before its first read, and drop the pipe.
    static void wait_until_reading_the_pipe(const CliProcess& cli) {
        const fs::path tasks = "/proc/" + std::to_string(cli.pid()) + "/task";
        for (int attempt = 0; attempt < 500; ++attempt) {
            std::error_code error;
            for (const fs::directory_entry& task : fs::directory_iterator(tasks, error)) {
                std::ifstream wchan(task.path() / "wchan");
                std::string waits_in;
                if (wchan >> waits_in && waits_in.find("pipe_read") != std::string::npos) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
};

TEST_F(CliSignals, FirstSignalStopsTheRunWhichEndsInterruptedWithStatus2) {
    CliProcess cli(args({"--jobs", "1"}));
    ASSERT_TRUE(cli.wait_for_output("本次共需检查文件数：2\n"));
    const int fd = pipe_writer_once_read();
    ASSERT_GE(fd, 0);
    wait_until_reading_the_pipe(cli);
    cli.send(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the runner pass the stop on
    // Where the wait above can't see the threads, the copy may still notice the stop before its
    // first read and drop the pipe; the write then finds no reader, which must fail the write,
    // not end this test program.
    const auto old_action = std::signal(SIGPIPE, SIG_IGN);
    const ssize_t written = ::write(fd, "x", 1);
    const int write_error = errno;
    std::signal(SIGPIPE, old_action);
    ::close(fd);

    EXPECT_EQ(exit_code(cli.finish()), 2);
    const Lines out = lines_of(cli.out);
    const Lines end{"⛔ 用户中断。", "⛔ 用户中断。"};
    if (written == 1) {
        EXPECT_EQ(Lines(out.end() - 3, out.end()), (Lines{"➕ 新建：pipe", end[0], end[1]}));
    } else {
        EXPECT_EQ(write_error, EPIPE);
        EXPECT_EQ(Lines(out.end() - 2, out.end()), end);
        EXPECT_EQ(cli.out.find("新建"), std::string::npos) << "a dropped copy is never reported";
    }
}

TEST_F(CliSignals, SecondSignalEndsTheProcessAtOnce) {
    CliProcess cli(args({"--jobs", "1"}));
    ASSERT_TRUE(cli.wait_for_output("本次共需检查文件数：2\n"));
    const int fd = pipe_writer_once_read();
    ASSERT_GE(fd, 0);
    wait_until_reading_the_pipe(cli);
    cli.send(SIGINT);
    // Two signals may merge while the first is still pending on a busy machine, so send again until
    // a second one has been delivered; the first alone cannot end a run held open by the pipe.
    for (int attempt = 0; attempt < 50 && !cli.ends_within(std::chrono::milliseconds(200)); ++attempt) {
        cli.send(SIGINT);
    }
    const int status = cli.finish();
    ::close(fd);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}
