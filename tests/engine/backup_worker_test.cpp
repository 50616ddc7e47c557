/*
 * Runs the backup worker end to end on temporary trees through the WorkerTest fixture, recording
 * every event it queues. The tests check log lines, phases, progress, stats and the resulting
 * mirror, archive and new_only folders. They cover a first run, unchanged and changed reruns, both
 * compare modes, deletions and folder pruning, refusals, a stop and a failing run. body_lines
 * trims the fixed opening and closing lines, so most tests compare only the per-file lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/path_text.h"
#include "test_names.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;
using Texts = std::vector<std::string>;

namespace {

// The run's start line, holding both roots as UTF-8 text joined by an arrow.
std::string opening(const fs::path& src, const fs::path& dst) {
    return "开始备份：" + utf8_from_path(src) + " → " + utf8_from_path(dst);
}

// The log lines after "本次共需检查文件数：{n}" and the pool's line, and before "✅ 备份完成。".
Texts body_lines(const RunRecord& record) {
    // If either marker is missing, a sentinel line is returned instead of an empty list. Without
    // it, a run that failed early would match the Texts{} expected of a silent run.
    const Texts logs = record.texts("log");
    auto first = std::find(logs.begin(), logs.end(), POOL_LINE);
    auto last = std::find(logs.begin(), logs.end(), "✅ 备份完成。");
    if (first == logs.end() || last == logs.end()) return {"<run did not complete>"};
    // first + 1 leaves the pool line itself out.
    return Texts(first + 1, last);
}

}  // namespace

// Besides copying, this run shows that an empty source folder is not recreated in the mirror and
// that no archive folder is made. It also shows that a fractional modification time and read-only
// permission bits carry over to the copy.
TEST_F(WorkerTest, FirstMirrorRunCopiesEverythingInWalkOrder) {
    make_tree(src_, {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}, {"sub/deep/c.txt", "gamma"}, {"empty/", ""}});
    set_mtime(src_ / "sub/b.txt", 1000000000.25);
    fs::permissions(src_ / "a.txt", fs::perms::owner_read | fs::perms::group_read);

    const RunRecord record = run();

    // Each file's log line comes before its progress event. The root-created line and the scan and
    // copy phases come before the start line, and the deletion and summary phases come before the
    // completion line.
    EXPECT_EQ(record.kinds(), (Texts{"log", "phase", "phase", "log", "log", "log", "log", "log", "progress", "log",
                                     "progress", "log", "progress", "phase", "phase", "log", "stats", "finished"}));
    EXPECT_EQ(record.texts("phase"),
              (Texts{"正在扫描源目录", "正在检查并复制文件", "正在检查源端删除并整理回收档", "正在生成结果摘要"}));
    EXPECT_EQ(record.texts("log"),
              (Texts{"ℹ️ 备份根目录不存在，已创建：" + utf8_from_path(dst_), opening(src_, dst_),
                     "模式：镜像 + 回收档；变化判断：修改时间+大小", "本次共需检查文件数：3", POOL_LINE, "➕ 新建：a.txt",
                     "➕ 新建：" + shown("sub/b.txt"), "➕ 新建：" + shown("sub/deep/c.txt"), "✅ 备份完成。"}));
    // The last progress event has current equal to total, 3 of 3, and names the last file in walk
    // order.
    EXPECT_EQ(record.progress().back(), (event::Progress{3, 3, shown("sub/deep/c.txt")}));
    EXPECT_TRUE(record.finished());

    const BackupStats stats = *record.stats();
    // end is copied from the result, so only the other fields are pinned here. The next line
    // checks that end sorts after start, which holds as text for this fixed-width time format.
    EXPECT_EQ(stats, (BackupStats{3, 3, 0, 0, 0, 0, "2024-03-05 23:59:59", stats.end, "mirror", "mtime"}));
    EXPECT_GT(stats.end, stats.start);

    EXPECT_EQ(read_tree(dst_ / "mirror"), read_tree(src_));
    EXPECT_FALSE(fs::exists(dst_ / "archive"));
    EXPECT_FALSE(fs::exists(dst_ / "mirror/empty"));
    EXPECT_EQ(fs::last_write_time(dst_ / "mirror/sub/b.txt"), fs::last_write_time(src_ / "sub/b.txt"));
#ifdef _WIN32
    // Windows keeps one read-only attribute, which it reports as read access for everyone.
    EXPECT_EQ(fs::status(dst_ / "mirror/a.txt").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#else
    EXPECT_EQ(fs::status(dst_ / "mirror/a.txt").permissions(), fs::perms::owner_read | fs::perms::group_read);
#endif
}

// Each worker gets its own run id, and every event drained after the first worker's run carries
// that id.
TEST_F(WorkerTest, EveryEventCarriesTheIdOfItsRun) {
    make_tree(src_, {{"a.txt", "alpha"}});
    BackupWorker first = make_worker("mirror", "mtime");
    BackupWorker second = make_worker("mirror", "mtime");
    EXPECT_NE(first.run_id(), second.run_id());
    first.run();
    for (const WorkerEvent& event : drain(*queue_).events) EXPECT_EQ(event.run_id, first.run_id());
}

// An unchanged rerun writes no per-file lines and counts each file as skipped. Skipped files still
// count toward total, and no archive folder is made.
TEST_F(WorkerTest, UnchangedRerunSkipsEverySilently) {
    make_tree(src_, {{"a.txt", "alpha"}, {"sub/b.txt", "beta"}});
    run();
    const RunRecord record = run();
    EXPECT_EQ(body_lines(record), Texts{});
    EXPECT_EQ(record.stats()->skip, 2);
    EXPECT_EQ(record.stats()->total, 2);
    EXPECT_FALSE(fs::exists(dst_ / "archive"));
}

// Each replaced version is archived under the run date with its relative path. The second one that
// day collides with the first and is stored as report_1.txt.
TEST_F(WorkerTest, ChangedTwiceInADayKeepsBothOldCopiesUnderTheRunDate) {
    make_tree(src_, {{"docs/report.txt", "v1"}});
    run();
    write_file(src_ / "docs/report.txt", "version 2");
    const RunRecord second = run();
    write_file(src_ / "docs/report.txt", "the third version");
    run();

    EXPECT_EQ(body_lines(second), Texts{"✏️ 更新：" + shown("docs/report.txt")});
    EXPECT_EQ(second.stats()->update, 1);
    EXPECT_EQ(read_tree(dst_ / "archive/changed" / RUN_DATE),
              (std::map<std::string, std::string>{{"docs/report.txt", "v1"}, {"docs/report_1.txt", "version 2"}}));
    EXPECT_EQ(read_file(dst_ / "mirror/docs/report.txt"), "the third version");
}

struct CompareModeCase {
    std::string compare;
    std::string mode_line;
    std::int64_t update;
};

class WorkerCompareMode : public WorkerTest, public ::testing::WithParamInterface<CompareModeCase> {};

// Both writes are three bytes long and fall in the same whole second, 5000. The mtime mode
// therefore sees no change (0 updates), while the hash mode sees one. Index 1 is the mode line
// only because the first run already created the root, so no root-created line comes first.
TEST_P(WorkerCompareMode, SameSizeSameSecondEditIsSeenOnlyByTheDigest) {
    make_tree(src_, {{"a.txt", "abc"}});
    set_mtime(src_ / "a.txt", 5000.0);
    run("mirror", GetParam().compare);
    write_file(src_ / "a.txt", "xyz");
    set_mtime(src_ / "a.txt", 5000.5);

    const RunRecord record = run("mirror", GetParam().compare);

    EXPECT_EQ(record.texts("log")[1], GetParam().mode_line);
    EXPECT_EQ(record.stats()->update, GetParam().update);
    EXPECT_EQ(record.stats()->compare_mode, GetParam().compare);
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkerCompareMode,
                         ::testing::Values(CompareModeCase{"mtime", "模式：镜像 + 回收档；变化判断：修改时间+大小", 0},
                                           CompareModeCase{"hash", "模式：镜像 + 回收档；变化判断：哈希校验", 1}),
                         [](const auto& info) { return info.param.compare; });

struct ManyFilesCase {
    std::string compare;
    bool touched_counts_as_update;
};

class WorkerManyFiles : public WorkerTest, public ::testing::WithParamInterface<ManyFilesCase> {};

// More files than the copy pass reads ahead at once, with edits, touches and new files
// scattered among them (and a file big enough to be read differently): each file must be
// judged on its own facts, never on a neighbour's.
TEST_P(WorkerManyFiles, EachFileIsJudgedOnItsOwnFacts) {
    std::map<std::string, std::string> tree;
    // 700 files spread over 14 folders of 50. Every content is "first " plus a four-digit number
    // from 1000 to 1699, so every file has the same length.
    const auto rel = [](int i) { return "d" + std::to_string(i / 50) + "/f" + std::to_string(i) + ".txt"; };
    for (int i = 0; i < 700; ++i) tree[rel(i)] = "first " + std::to_string(1000 + i);
    // A 300 KiB file.
    tree["big/large.bin"] = std::string(300 << 10, 'a');
    make_tree(src_, tree);
    for (const auto& [name, content] : tree) set_mtime(src_ / name, 5000.0);
    run("mirror", GetParam().compare);

    std::vector<std::string> archived;  // old contents, in no particular order
    std::int64_t touched = 0;
    std::int64_t added = 0;
    // The branches are exclusive in this order. i % 7 == 3 hits 100 files (3, 10, … 696), each
    // rewritten with a same-length text. Of the rest, i % 13 == 0 only gets a later time, and i %
    // 11 == 5 gains a new sibling file.
    for (int i = 0; i < 700; ++i) {
        if (i % 7 == 3) {  // same size, other bytes, later time
            archived.push_back(tree[rel(i)]);
            write_file(src_ / rel(i), "other " + std::to_string(1000 + i));
            set_mtime(src_ / rel(i), 7000.0);
        } else if (i % 13 == 0) {  // same bytes, later time
            set_mtime(src_ / rel(i), 9000.0);
            ++touched;
        } else if (i % 11 == 5) {
            write_file(src_ / ("d" + std::to_string(i / 50) + "/new" + std::to_string(i) + ".txt"), "new");
            ++added;
        }
    }
    archived.push_back(tree["big/large.bin"]);
    // The same size, with one byte changed at offset 1000.
    write_file(src_ / "big/large.bin", std::string(300 << 10, 'a').replace(1000, 1, "b"));
    set_mtime(src_ / "big/large.bin", 7000.0);
    // In mtime mode a touched file has a later time, so it counts as updated and its old bytes are
    // archived too. The % 7 check skips touched indices already archived as edits.
    if (GetParam().touched_counts_as_update) {
        for (int i = 0; i < 700; i += 13) {
            if (i % 7 != 3) archived.push_back(tree[rel(i)]);
        }
    }

    const RunRecord record = run("mirror", GetParam().compare);

    // The 100 edited small files plus the big file.
    const std::int64_t edited = 100 + 1;
    EXPECT_EQ(record.stats()->update, edited + (GetParam().touched_counts_as_update ? touched : 0));
    EXPECT_EQ(record.stats()->new_, added);
    EXPECT_EQ(read_tree(dst_ / "mirror"), read_tree(src_));
    std::vector<std::string> found;
    for (const auto& [name, content] : read_tree(dst_ / "archive/changed")) found.push_back(content);
    std::sort(found.begin(), found.end());
    std::sort(archived.begin(), archived.end());
    // The archive is compared as a sorted list of contents, so archive file names don't matter
    // here.
    EXPECT_EQ(found, archived);
}

INSTANTIATE_TEST_SUITE_P(Modes, WorkerManyFiles,
                         ::testing::Values(ManyFilesCase{"mtime", true}, ManyFilesCase{"hash", false}),
                         [](const auto& info) { return info.param.compare; });

// The deleted file is archived, but empty mirror folders go one level per run. x/y goes on the
// second run and x on the third, which also logs nothing.
TEST_F(WorkerTest, DeletedFileIsArchivedAndEmptyFoldersGoOneLevelPerRun) {
    make_tree(src_, {{"keep.txt", "k"}, {"x/y/z.txt", "z"}});
    run();
    fs::remove_all(src_ / "x");

    const RunRecord second = run();

    EXPECT_EQ(body_lines(second),
              (Texts{"检测到源端已删除的文件数：1，将迁移到回收档。", "🗑️ 删除并归档：" + shown("x/y/z.txt")}));
    EXPECT_EQ(second.stats()->deleted, 1);
    EXPECT_EQ(read_file(dst_ / "archive/deleted" / RUN_DATE / "x/y/z.txt"), "z");
    EXPECT_FALSE(fs::exists(dst_ / "mirror/x/y"));
    EXPECT_TRUE(fs::exists(dst_ / "mirror/x"));

    const RunRecord third = run();
    EXPECT_EQ(body_lines(third), Texts{});
    EXPECT_FALSE(fs::exists(dst_ / "mirror/x"));
    EXPECT_EQ(read_tree(dst_ / "mirror"), (std::map<std::string, std::string>{{"keep.txt", "k"}}));
}

// Code point order on the UTF-8 text: "Z" (0x5A) before "a-", and "a-" before "a/z" because '-'
// (0x2D) is below '/' (0x2F). "b" comes next, and "é" comes last because its lead byte is above
// ASCII.
TEST_F(WorkerTest, DeletedFilesAreArchivedInCodePointOrder) {
    make_tree(src_, {{"keep", ""}, {"b", ""}, {"a/z", ""}, {"a-", ""}, {"é", ""}, {"Z", ""}});
    run();
    for (const char* name : {"b", "a/z", "a-", "é", "Z"}) fs::remove(src_ / path_from_utf8(name));

    const Texts body = body_lines(run());

    EXPECT_EQ(body, (Texts{"检测到源端已删除的文件数：5，将迁移到回收档。", "🗑️ 删除并归档：Z",
                           "🗑️ 删除并归档：a-", "🗑️ 删除并归档：" + shown("a/z"), "🗑️ 删除并归档：b",
                           "🗑️ 删除并归档：é"}));
}

// A source holding only empty folders counts as empty. The run stops after the scan phase with one
// info line and finished true. There is no deletion pass, so the mirror keeps a.txt.
TEST_F(WorkerTest, SourceWithOnlyEmptyFoldersLeavesTheMirrorAlone) {
    make_tree(src_, {{"a.txt", "alpha"}});
    run();
    fs::remove(src_ / "a.txt");
    make_tree(src_, {{"only/empty/", ""}});

    const RunRecord record = run();

    EXPECT_EQ(record.kinds(), (Texts{"phase", "log", "finished"}));
    EXPECT_EQ(record.texts("log"), Texts{"ℹ️ 源目录为空，无需备份。"});
    EXPECT_TRUE(record.finished());
    EXPECT_EQ(read_file(dst_ / "mirror/a.txt"), "alpha");
}

// new_only copies only c.txt. The changed a.txt keeps its old copy and counts as skipped, and the
// removed b.txt stays. There is no deletion phase, and neither mirror nor archive is made.
TEST_F(WorkerTest, NewOnlyAddsMissingFilesAndTouchesNothingElse) {
    make_tree(src_, {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    run("new_only");
    write_file(src_ / "a.txt", "changed a lot");
    fs::remove(src_ / "b.txt");
    write_file(src_ / "c.txt", "gamma");

    const RunRecord record = run("new_only", "hash");

    EXPECT_EQ(record.texts("log")[1], "模式：仅新增；变化判断：哈希校验");
    EXPECT_EQ(body_lines(record), Texts{"➕ 新建：c.txt"});
    EXPECT_EQ(record.texts("phase"), (Texts{"正在扫描源目录", "正在检查并复制文件", "正在生成结果摘要"}));
    EXPECT_EQ(record.stats()->skip, 1);
    EXPECT_EQ(read_tree(dst_ / "new_only"),
              (std::map<std::string, std::string>{{"a.txt", "alpha"}, {"b.txt", "beta"}, {"c.txt", "gamma"}}));
    EXPECT_FALSE(fs::exists(dst_ / "mirror"));
    EXPECT_FALSE(fs::exists(dst_ / "archive"));
}

// A missing source is refused before the backup root is created, and only a log event and a
// finished event are queued.
TEST_F(WorkerTest, MissingSourceIsRefused) {
    const RunRecord record = run();
    EXPECT_EQ(record.texts("log"), Texts{"❌ 源目录不存在：" + utf8_from_path(src_)});
    EXPECT_EQ(record.kinds(), (Texts{"log", "finished"}));
    EXPECT_FALSE(record.finished());
    EXPECT_FALSE(fs::exists(dst_));
}

class WorkerOverlap : public WorkerTest, public ::testing::WithParamInterface<std::string> {};

// All three nestings are refused with no stats and no finish, and no mirror is created inside
// "outer".
TEST_P(WorkerOverlap, NestedFoldersAreRefusedBothWays) {
    make_tree(tmp_ / "outer", {{"inner/file", "x"}});
    if (GetParam() == "root inside source") {
        src_ = tmp_ / "outer";
        dst_ = tmp_ / "outer/inner/new_root";
    } else if (GetParam() == "source inside root") {
        src_ = tmp_ / "outer/inner";
        dst_ = tmp_ / "outer";
    } else {
        src_ = dst_ = tmp_ / "outer";
    }
    const RunRecord record = run();
    EXPECT_EQ(record.texts("log").back(), "❌ 源目录与备份根目录存在包含关系，已停止。请重新选择。");
    EXPECT_FALSE(record.stats());
    EXPECT_FALSE(record.finished());
    EXPECT_FALSE(fs::exists(tmp_ / "outer/mirror"));
}

INSTANTIATE_TEST_SUITE_P(Ways, WorkerOverlap,
                         ::testing::Values("root inside source", "source inside root", "same folder"),
                         [](const auto& info) { return test_name(info.param); });

// The copy pass runs before the deletion pass, so a/x.txt fails while the mirror still holds the
// file "a". The deletion pass then archives "a", and the third run copies a/x.txt. The last
// progress event reads 1 of 2.
TEST_F(WorkerTest, SourceFileReplacedByFolderFailsItsFilesThenHealsNextRun) {
    make_tree(src_, {{"a", "was a file"}, {"b.txt", "b"}});
    run();
    fs::remove(src_ / "a");
    make_tree(src_, {{"a/x.txt", "x"}});

    const RunRecord second = run();

    const Texts body = body_lines(second);
    ASSERT_EQ(body.size(), 3u);
    EXPECT_TRUE(body[0].starts_with("⚠️ 出错：" + shown("a/x.txt") + " -> ")) << body[0];
    EXPECT_EQ(body[1], "检测到源端已删除的文件数：1，将迁移到回收档。");
    EXPECT_EQ(body[2], "🗑️ 删除并归档：a");
    EXPECT_EQ(second.stats()->errors, 1);
    EXPECT_EQ(second.progress().back().current, 1);
    EXPECT_EQ(second.progress().back().total, 2);
    EXPECT_TRUE(second.finished());

    const RunRecord third = run();
    EXPECT_EQ(body_lines(third), Texts{"➕ 新建：" + shown("a/x.txt")});
    EXPECT_EQ(read_file(dst_ / "archive/deleted" / RUN_DATE / "a"), "was a file");
}

// Calling stop twice before run is allowed. The run then ends with the interrupt line, no stats
// and nothing copied.
TEST_F(WorkerTest, StopBeforeTheFirstFileCopiesNothing) {
    make_tree(src_, {{"a.txt", "alpha"}});
    BackupWorker worker = make_worker("mirror", "mtime");
    worker.stop();
    worker.stop();
    EXPECT_TRUE(worker.is_stopped());
    worker.run();
    const RunRecord record = drain(*queue_);
    EXPECT_EQ(record.texts("log").back(), "⛔ 用户中断。");
    EXPECT_FALSE(record.stats());
    EXPECT_FALSE(record.finished());
    EXPECT_FALSE(fs::exists(dst_ / "mirror/a.txt"));
}

// A file standing where the backup root should be makes the run throw. The single log line holds
// the exception kind and message on lines of their own. The stats event still arrives, holding
// all-zero counters, and finished is false.
TEST_F(WorkerTest, CatchAllReportsCountersOnlyAndFinishesFalse) {
    make_tree(src_, {{"a.txt", "alpha"}});
    write_file(dst_, "a file where the backup root should be");

    const RunRecord record = run();

    const Texts logs = record.texts("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_TRUE(logs[0].starts_with("❌ 未处理异常：\n")) << logs[0];
    EXPECT_TRUE(logs[0].ends_with("\n"));
    // The end line holds the same report on one line, for the window's last result.
    const std::string report = logs[0].substr(std::string("❌ 未处理异常：\n").size());
    const std::size_t kind_end = report.find('\n');
    EXPECT_EQ(record.end_line(), "❌ 未处理异常：" + report.substr(0, kind_end) + ": " +
                                     report.substr(kind_end + 1, report.size() - kind_end - 2));
    EXPECT_EQ(*record.stats(), BackupStats{});
    EXPECT_EQ(record.kinds(), (Texts{"log", "stats", "finished"}));
    EXPECT_FALSE(record.finished());
}

#ifndef _WIN32  // wine can't create symbolic links
// A link to nothing is a file to the walk but can't be read, for root as for anyone.
TEST_F(WorkerTest, UnreadableOnlyFileCountsAsErrorAndLeavesNoMirror) {
    // The dangling link counts as one error. No progress event is sent and the run still finishes,
    // and since nothing was copied no mirror folder exists.
    fs::create_directories(src_);
    fs::create_symlink(tmp_ / "nowhere", src_ / "dangling");

    const RunRecord record = run();

    const Texts body = body_lines(record);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_TRUE(body[0].starts_with("⚠️ 出错：dangling -> ")) << body[0];
    EXPECT_EQ(record.stats()->errors, 1);
    EXPECT_TRUE(record.progress().empty());
    EXPECT_TRUE(record.finished());
    EXPECT_FALSE(fs::exists(dst_ / "mirror"));
}
#endif
