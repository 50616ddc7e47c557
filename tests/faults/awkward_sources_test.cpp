// Sources and backup roots that a file system can hand a backup: unreadable entries, a file that
// becomes a folder, case-only renames, odd and very long names, paths deeper than the path limit,
// symbolic links, a source that vanishes mid-run and a backup root that is a file. Each case checks
// that no source file is modified, no backup copy is lost, and the counters add up.
#include <fcntl.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/path_text.h"
#include "fault_fixture.h"
#include "no_permission_override.h"

namespace fs = std::filesystem;

namespace tamsel::testing {
namespace {

class AwkwardSources : public ::testing::Test {
protected:
    // A run that completes, with the invariants every completed run keeps.
    RunResult completed_run(const std::string& compare = "mtime") {
        const Files source_before = read_files(src_);
        const Files mirror_before = read_files(dst_ / "mirror");
        RunResult run = run_backup_now(src_, dst_, "mirror", compare);
        EXPECT_TRUE(run.finished());
        expect_counters_add_up(run);
        EXPECT_EQ(read_files(src_), source_before) << "a source file was modified";
        expect_nothing_lost(dst_, mirror_before);
        return run;
    }

    void touch_new_version(const std::string& rel, const std::string& bytes, double mtime) {
        write_file(src_ / rel, bytes);
        set_mtime(src_ / rel, mtime);
    }

    TempDir tmp_;
    fs::path src_ = tmp_ / "src";
    fs::path dst_ = tmp_ / "dst";
};

void make_socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A socket can't be opened as a file by anyone, root included; mode 000 binds once the worker's
// thread has lost the permission override. An unreadable file with a copy keeps that copy; an
// unreadable folder counts as gone, so its copies move to the archive, and come back when it opens.
TEST_F(AwkwardSources, UnreadableFilesAndFoldersCostNoBackupCopy) {
    make_tree(src_, {{"a.txt", "a"}, {"locked.txt", "old"}, {"closed/c.txt", "c"}});
    ASSERT_TRUE(completed_run().finished());
    touch_new_version("locked.txt", "new", 1'700'000'000);
    make_socket(src_ / "socket");
    const Files source = read_files(src_);
    fs::permissions(src_ / "locked.txt", fs::perms::none);
    fs::permissions(src_ / "closed", fs::perms::none);

    RunResult run;
    for (const char* compare : {"mtime", "hash"}) {
        SCOPED_TRACE(compare);
        const Files mirror_before = read_files(dst_ / "mirror");
        bool reachable = false;
        run_without_permission_override([&] {
            reachable = ::open((src_ / "locked.txt").c_str(), O_RDONLY) >= 0;
            if (!reachable) run = run_backup_now(src_, dst_, "mirror", compare);
        });
        if (reachable) GTEST_SKIP() << "permission bits do not bind on this system even without the override";
        EXPECT_TRUE(run.finished());
        expect_counters_add_up(run);
        EXPECT_EQ(run.stats()->errors, 2);  // locked.txt and the socket
        expect_nothing_lost(dst_, mirror_before);
        EXPECT_EQ(read_files(dst_ / "mirror").at("locked.txt"), "old");
        EXPECT_FALSE(fs::exists(dst_ / "mirror/closed/c.txt"));
    }

    fs::permissions(src_ / "locked.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(src_ / "closed", fs::perms::owner_all);
    fs::remove(src_ / "socket");
    EXPECT_EQ(read_files(src_), source);
    const RunResult healed = completed_run();
    EXPECT_EQ(healed.stats()->errors, 0);
    EXPECT_EQ(read_files(dst_ / "mirror"), read_files(src_));
}

TEST_F(AwkwardSources, FileReplacedByAFolderAndBack) {
    make_tree(src_, {{"x", "file"}, {"keep.txt", "k"}});
    completed_run();

    fs::remove(src_ / "x");
    make_tree(src_, {{"x/inner.txt", "inner"}});
    const RunResult to_folder = completed_run();
    EXPECT_EQ(to_folder.stats()->errors, 1);  // the folder can't be made over the old copy
    EXPECT_EQ(to_folder.stats()->deleted, 1);
    completed_run();
    EXPECT_EQ(read_files(dst_ / "mirror"), read_files(src_));

    fs::remove_all(src_ / "x");
    make_tree(src_, {{"x", "file again"}});
    completed_run();
    completed_run();
    EXPECT_EQ(read_files(dst_ / "mirror"), read_files(src_));
    expect_nothing_lost(dst_, Versions{{"x", "file"}, {"x/inner.txt", "inner"}});
}

TEST_F(AwkwardSources, CaseOnlyRename) {
    make_tree(src_, {{"Report.TXT", "v1"}, {"Dir/a.txt", "a"}});
    completed_run();
    fs::rename(src_ / "Report.TXT", src_ / "report.txt");
    fs::rename(src_ / "Dir", src_ / "dir");
    completed_run();
    EXPECT_EQ(read_files(dst_ / "mirror"), read_files(src_));
    expect_nothing_lost(dst_, Versions{{"Report.TXT", "v1"}, {"Dir/a.txt", "a"}});
}

struct OddName {
    const char* label;
    std::string name;
};

class OddNames : public AwkwardSources, public ::testing::WithParamInterface<OddName> {};

// Three versions on one day: the second change needs a numbered name in the archive. Names with
// room for the number keep every version; a name of 255 bytes has none, so that update is refused
// with an error and the previous copy stays in the mirror.
TEST_P(OddNames, EveryVersionIsKeptOrTheUpdateIsReportedAsAnError) {
    const std::string rel = "sub/" + GetParam().name;
    touch_new_version(rel, "v1", 1'700'000'000);
    EXPECT_EQ(completed_run().stats()->new_, 1);
    EXPECT_EQ(read_files(dst_ / "mirror"), read_files(src_));
    touch_new_version(rel, "v2", 1'700'000'100);
    EXPECT_EQ(completed_run().stats()->update, 1);
    EXPECT_EQ(read_files(dst_ / "mirror"), read_files(src_));
    touch_new_version(rel, "v3", 1'700'000'200);
    const RunResult third = completed_run();

    const bool room_for_number = GetParam().name.size() + 2 <= NAME_MAX;
    EXPECT_EQ(third.stats()->errors, room_for_number ? 0 : 1);
    EXPECT_EQ(read_files(dst_ / "mirror").at(rel), room_for_number ? "v3" : "v2");
    expect_nothing_lost(dst_, Versions{{rel, "v1"}, {rel, "v2"}});
}

std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text;
}

INSTANTIATE_TEST_SUITE_P(Faults, OddNames,
                         ::testing::Values(OddName{"newline", "line\nbreak.txt"},
                                           OddName{"carriage_return", "cr\r.txt"},
                                           OddName{"blanks", " padded .txt "},
                                           OddName{"ascii_255", repeated("n", 251) + ".txt"},
                                           OddName{"chinese_255", repeated("档", 255)},
                                           OddName{"ascii_253", repeated("n", 249) + ".txt"}),
                         [](const auto& info) { return std::string(info.param.label); });

// Folders are made with mkdirat/openat chains, so the tree can be deeper than any path the
// engine can name. The scan still finds every file, as it opens each folder by its name in its
// parent; a file whose path is too long to copy is counted as an error, never passed over in
// silence, and what fits is copied whole.
TEST_F(AwkwardSources, PathsDeeperThanThePathLimit) {
    fs::create_directories(src_);
    // The temp folder's own clean-up walks by path; rm works level by level and gets it all.
    struct DeepTreeRemover {
        fs::path root;
        ~DeepTreeRemover() { [[maybe_unused]] const int status = std::system(("rm -rf '" + root.string() + "'").c_str()); }
    } remover{src_};
    const std::string level(200, 'L');
    std::vector<std::string> rels;
    std::string rel_folder;
    int folder = ::open(src_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    for (int depth = 0; depth < 24 && folder >= 0; ++depth) {
        const int file = ::openat(folder, "f.txt", O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(file, 0);
        const std::string bytes = "depth " + std::to_string(depth);
        ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(file);
        rels.push_back(rel_folder + "f.txt");
        if (::mkdirat(folder, level.c_str(), 0755) != 0) break;  // the file system's own limit
        const int next = ::openat(folder, level.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(folder);
        folder = next;
        rel_folder += level + "/";
    }
    if (folder >= 0) ::close(folder);
    if ((src_ / rel_folder).string().size() < PATH_MAX) GTEST_SKIP() << "the file system stops short of the path limit";

    const RunResult run = completed_run();
    const Files mirror = read_files(dst_ / "mirror");
    EXPECT_FALSE(mirror.empty());
    EXPECT_EQ(run.stats()->total, static_cast<std::int64_t>(rels.size()));
    EXPECT_GT(run.stats()->errors, 0);
    EXPECT_EQ(run.stats()->new_ + run.stats()->errors, run.stats()->total);
    for (const auto& [rel, bytes] : mirror) {
        const auto depth = std::count(rel.begin(), rel.end(), '/');
        EXPECT_EQ(bytes, "depth " + std::to_string(depth));
    }
    const RunResult again = completed_run();
    EXPECT_EQ(again.stats()->deleted, 0);
}

// A link to a file is backed up as a copy of the file; a link to a folder is not followed; a
// dangling link fails as a file that can't be read. The links themselves stay as they were.
TEST_F(AwkwardSources, SymbolicLinks) {
    make_tree(src_, {{"real.txt", "real"}, {"folder/inside.txt", "inside"}});
    fs::create_symlink("real.txt", src_ / "to_file");
    fs::create_directory_symlink("folder", src_ / "to_folder");
    fs::create_symlink("nowhere", src_ / "dangling");

    const RunResult run = completed_run();
    EXPECT_EQ(run.stats()->total, 4);
    EXPECT_EQ(run.stats()->errors, 1);
    EXPECT_EQ(read_files(dst_ / "mirror"),
              (Files{{"real.txt", "real"}, {"folder/inside.txt", "inside"}, {"to_file", "real"}}));
    EXPECT_FALSE(fs::is_symlink(dst_ / "mirror/to_file"));
    EXPECT_EQ(fs::read_symlink(src_ / "to_file"), "real.txt");
    EXPECT_EQ(fs::read_symlink(src_ / "dangling"), "nowhere");
    EXPECT_EQ(completed_run().stats()->deleted, 0);
}

// The whole source goes while the run sits in its first copy: the files it still had to copy fail,
// no mirror copy is archived as deleted, and the next run is refused with the mirror intact.
TEST_F(AwkwardSources, SourceVanishesMidRun) {
    make_tree(src_, {{"sub/a.txt", "a1"}, {"sub/b.txt", "b1"}});
    completed_run();
    touch_new_version("sub/a.txt", "a2", 1'700'000'000);
    const Files mirror_before = read_files(dst_ / "mirror");
    PipeSource pipe(src_ / "first.txt");

    auto queue = std::make_shared<EventQueue>();
    BackupWorker worker(utf8_from_path(src_), utf8_from_path(dst_), one_file_at_a_time(), queue);
    std::thread running([&] { worker.run(); });
    pipe.wait_until_opened();
    fs::remove_all(src_);
    pipe.feed_and_close("first");
    running.join();

    const RunResult run = drain_run(*queue);
    EXPECT_TRUE(run.finished());
    expect_counters_add_up(run);
    // a.txt needed its new version and fails; b.txt is unchanged and fails only when its source was looked
    // at after the removal, which the read-ahead thread may have done before.
    EXPECT_GE(run.stats()->errors, 1);
    EXPECT_EQ(run.stats()->update, 0);
    EXPECT_EQ(run.stats()->deleted, 0);
    expect_nothing_lost(dst_, mirror_before);

    const RunResult next = run_backup_now(src_, dst_);
    EXPECT_FALSE(next.finished());
    EXPECT_EQ(next.logs().back(), "❌ 源目录不存在：" + utf8_from_path(src_));
    expect_nothing_lost(dst_, mirror_before);
}

TEST_F(AwkwardSources, BackupRootThatIsAFile) {
    make_tree(src_, {{"a.txt", "a"}});
    write_file(dst_, "not a folder");
    const RunResult run = run_backup_now(src_, dst_);
    EXPECT_FALSE(run.finished());
    ASSERT_FALSE(run.logs().empty());
    EXPECT_TRUE(run.logs().back().starts_with("❌ 未处理异常：\n"));
    ASSERT_TRUE(run.stats().has_value());
    EXPECT_EQ(*run.stats(), BackupStats{});
    EXPECT_EQ(read_file(dst_), "not a folder");
    EXPECT_EQ(read_files(src_), (Files{{"a.txt", "a"}}));
}

}  // namespace
}  // namespace tamsel::testing
