// The versions and restore commands end to end, on a backup root built with a journal, in the
// time zone of Shanghai (passed on to the program).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <ctime>
#include <fstream>
#include <sstream>

#include "cli_process.h"
#include "engine/journal_format.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;
using Lines = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

namespace {

// Turns a waitpid status into the exit code. Death by a signal maps to -1, so it never matches an
// expected code.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Returns the final line of the output. A command may print earlier lines, and only its closing
// result is compared.
std::string last_line(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::string last;
    while (std::getline(in, line)) last = line;
    return last;
}

// 2024-05-01 08:00:00 in Shanghai.
constexpr std::int64_t MAY_1_0800 = 1'714'521'600;

class CliArchive : public ::testing::Test {
protected:
    CliArchive() {
        // zone_ is set before this body runs, so tzset makes this process read the Shanghai TZ as
        // well. Child processes inherit it through the environment.
        tzset();
        make_tree(root_, {{"archive/changed/2024-05-02/a.txt", "v1"},
                          {"mirror/a.txt", "v2"},
                          {"mirror/sub/x.txt", "x"},
                          {"archive/deleted/2024-05-01/old.txt", "old"}});
        // Worked times: the archived a.txt is dated 2024-05-01 08:00, the mirror a.txt one day
        // later (+86400 s), and old.txt one day earlier, on 2024-04-30.
        set_mtime(root_ / "archive/changed/2024-05-02/a.txt", MAY_1_0800);
        set_mtime(root_ / "mirror/a.txt", MAY_1_0800 + 86'400);
        set_mtime(root_ / "mirror/sub/x.txt", MAY_1_0800);
        set_mtime(root_ / "archive/deleted/2024-05-01/old.txt", MAY_1_0800 - 86'400);
        // Records carry milliseconds (seconds * 1000) beside the local text. Every record here
        // belongs to run "r", which has no RunEnd.
        const auto record = [](std::int64_t seconds, const char* local, journal::Body body) {
            return journal::format_record({seconds * 1000, local, "r", std::move(body)}) + "\n";
        };
        fs::create_directories(root_ / journal::FOLDER);
        // Times are worked from MAY_1_0800: +7200 s is 10:00 on May 1, when the run starts and
        // adds a.txt and sub/x.txt. +93600 s (26 h) is 10:00 on May 2, when a.txt is updated and
        // its old copy is archived.
        write_file(root_ / journal::FOLDER / "2024-05.jsonl",
                   record(MAY_1_0800 + 7'200, "2024-05-01 10:00:00", journal::RunStart{"cli", "mirror", "mtime", "/s"}) +
                       record(MAY_1_0800 + 7'200, "2024-05-01 10:00:00", journal::FileChange{"new", "a.txt", {}, 2, 0}) +
                       record(MAY_1_0800 + 7'200, "2024-05-01 10:00:00", journal::FileChange{"new", "sub/x.txt", {}, 1, 0}) +
                       record(MAY_1_0800 + 93'600, "2024-05-02 10:00:00",
                              journal::FileChange{"update", "a.txt", "archive/changed/2024-05-02/a.txt", 2, 0}));
    }
    ~CliArchive() override { tzset(); }

    // Declared first so that TZ is set before the other members and the constructor body.
    ScopedEnv zone_{"TZ", SHANGHAI_ZONE};
    TempDir tmp_;
    fs::path root_ = tmp_ / "backup";
    fs::path to_ = tmp_ / "restored";
};

TEST_F(CliArchive, VersionsListsRecordedAndDayOnlyTimesAsJson) {
    CliProcess a({"versions", "--dst", root_.string(), "a.txt", "--json"});
    EXPECT_EQ(exit_code(a.finish()), 0);
    // a.txt has two versions, oldest first. The archived one spans from the "new" record until the
    // "update" record, and the mirror one spans from the update onward with no end (null).
    EXPECT_EQ(a.out,
              R"({"ok":true,"versions":[{"path":"archive/changed/2024-05-02/a.txt","size":2,"mtime":"2024-05-01 08:00:00",)"
              R"("from":"2024-05-01 10:00:00","until":"2024-05-02 10:00:00"},{"path":"mirror/a.txt","size":2,)"
              R"("mtime":"2024-05-02 08:00:00","from":"2024-05-02 10:00:00","until":null}]})"
              "\n");

    CliProcess old({"versions", "--dst", root_.string(), "old.txt", "--json"});
    EXPECT_EQ(exit_code(old.finish()), 0);
    // old.txt appears in no journal record. Its start is therefore null, and its end is only the
    // day named by its archive/deleted/2024-05-01 folder.
    EXPECT_EQ(last_line(old.out),
              R"({"ok":true,"versions":[{"path":"archive/deleted/2024-05-01/old.txt","size":3,"mtime":"2024-04-30 08:00:00",)"
              R"("from":null,"until":"2024-05-01"}]})");

    CliProcess text({"versions", "--dst", root_.string(), "old.txt"});
    EXPECT_EQ(exit_code(text.finish()), 0);
    // In text form the unknown start reads 不详 and the end is flagged as day-only.
    EXPECT_EQ(text.out, "old.txt 共有 1 个版本（从旧到新）：\n"
                        "1. 不详 至 2024-05-01（仅知日期）｜3 字节｜修改时间 2024-04-30 08:00:00｜删除前的副本｜"
                        "archive/deleted/2024-05-01/old.txt\n");
}

TEST_F(CliArchive, VersionsRefusesAFolderAndAnUnreadableRoot) {
    CliProcess folder({"versions", "--dst", root_.string(), "sub", "--json"});
    // "sub" is a folder in the backup, so versions refuses it with exit 2.
    EXPECT_EQ(exit_code(folder.finish()), 2);
    EXPECT_EQ(last_line(folder.out), R"({"ok":false,"error":"这是一个文件夹，不是文件：sub"})");
    CliProcess missing({"versions", "--dst", (tmp_ / "nowhere").string(), "a.txt"});
    EXPECT_EQ(exit_code(missing.finish()), 2);
    EXPECT_EQ(missing.err, "tamsel-backup-cli：无法读取备份根目录：" + (tmp_ / "nowhere").string() + "\n");
}

TEST_F(CliArchive, RestoreWritesTheBackupAsItWasIntoANewFolder) {
    CliProcess cli({"restore", "--dst", root_.string(), "--to", to_.string(), "--as-of", "2024-05-01 12:00", "--json"});
    EXPECT_EQ(exit_code(cli.finish()), 0);
    // 12:00 on May 1 lies between the first run and the update. a.txt therefore comes from the
    // archived copy ("v1", 2 bytes) and sub/x.txt from the mirror (1 byte), for 2 files and 3
    // bytes.
    EXPECT_EQ(last_line(cli.out), R"({"ok":true,"restored":2,"bytes":3,"failed":0,"undated":0})");
    EXPECT_EQ(read_tree(to_), (Tree{{"a.txt", "v1"}, {"sub/x.txt", "x"}}));

    // Without --as-of the latest state is restored. --path "sub/" limits it to that folder, and
    // the result is printed as text.
    CliProcess part({"restore", "--dst", root_.string(), "--to", (tmp_ / "part").string(), "--path", "sub/"});
    EXPECT_EQ(exit_code(part.finish()), 0);
    EXPECT_EQ(last_line(part.out), "已恢复 1 个文件，共 1 字节");
    EXPECT_EQ(read_tree(tmp_ / "part"), (Tree{{"sub/x.txt", "x"}}));
}

TEST_F(CliArchive, RestoreRefusesATargetThatIsNotEmptyAndNamesFilesThatFail) {
    make_tree(to_, {{"mine.txt", "keep"}});
    CliProcess refused({"restore", "--dst", root_.string(), "--to", to_.string(), "--json"});
    // The target already holds mine.txt, so restore exits 2 and leaves it untouched.
    EXPECT_EQ(exit_code(refused.finish()), 2);
    EXPECT_EQ(last_line(refused.out),
              R"({"ok":false,"error":"恢复目标文件夹不是空的：)" + to_.string() + R"(。请选择一个不存在或空的文件夹。"})");
    EXPECT_EQ(read_tree(to_), (Tree{{"mine.txt", "keep"}}));

    // A symlink inside mirror is reported on stderr and skipped. The other files still restore, so
    // the run exits 1 (partial failure), not 2.
    fs::create_symlink(tmp_ / "elsewhere.txt", root_ / "mirror/link.txt");
    write_file(tmp_ / "elsewhere.txt", "not backed up");
    CliProcess partly({"restore", "--dst", root_.string(), "--to", (tmp_ / "fresh").string()});
    EXPECT_EQ(exit_code(partly.finish()), 1);
    EXPECT_EQ(partly.err, "⚠️ 恢复失败：link.txt：备份中的这份副本不是普通文件（可能是链接），未恢复\n");
    EXPECT_EQ(read_tree(tmp_ / "fresh"), (Tree{{"a.txt", "v2"}, {"sub/x.txt", "x"}}));
}

TEST_F(CliArchive, PruneDryRunSaysWhatWouldGoAndTheFloorKeepsTheLastCopies) {
    // The copies are long past one day. However, the default keep-versions (1) keeps each path's
    // last archived copy, so both are kept by the floor and nothing is removed.
    CliProcess floor({"prune", "--dst", root_.string(), "--keep-days", "1", "--json"});
    EXPECT_EQ(exit_code(floor.finish()), 0);
    EXPECT_EQ(last_line(floor.out), R"({"ok":true,"removed":0,"freed_bytes":0,"kept_by_floor":2})");

    CliProcess dry({"prune", "--dst", root_.string(), "--keep-days=1", "--keep-versions", "0", "--dry-run", "--json"});
    EXPECT_EQ(exit_code(dry.finish()), 0);
    // With keep-versions 0 both copies go: "old" (3 bytes) + "v1" (2 bytes) = 5 bytes. They are
    // listed oldest first, and the dry run removes nothing.
    EXPECT_EQ(last_line(dry.out), R"({"ok":true,"removed":2,"freed_bytes":5,"kept_by_floor":0,"paths":)"
                                  R"(["archive/deleted/2024-05-01/old.txt","archive/changed/2024-05-02/a.txt"]})");
    EXPECT_TRUE(fs::exists(root_ / "archive/deleted/2024-05-01/old.txt"));

    CliProcess real({"prune", "--dst", root_.string(), "--keep-days=1", "--keep-versions", "0"});
    EXPECT_EQ(exit_code(real.finish()), 0);
    EXPECT_EQ(last_line(real.out), "已删除 2 个旧版本，释放 5 字节");
    // A real prune empties the archive tree but never touches the mirror.
    EXPECT_EQ(read_tree(root_ / "archive"), Tree{});
    EXPECT_EQ(read_tree(root_ / "mirror"), (Tree{{"a.txt", "v2"}, {"sub/x.txt", "x"}}));
}

TEST_F(CliArchive, PruneWaitsForTheUsersWordWhileAHoldStands) {
    // A 45% hold is recorded in a newer month's journal file.
    write_file(root_ / journal::FOLDER / "2024-06.jsonl",
               journal::format_record({MAY_1_0800 * 1000, "2024-06-01 10:00:00", "h", journal::CleanupHold{45}}) + "\n");
    CliProcess held({"prune", "--dst", root_.string(), "--keep-versions", "0", "--keep-days", "1", "--json"});
    EXPECT_EQ(exit_code(held.finish()), 2);
    EXPECT_EQ(last_line(held.out), R"({"ok":false,"error":"归档清理已暂停：上次运行替换或删除了 45% 的文件。)"
                                   R"(确认备份无误后，加 --allow-mass-cleanup 再清理。"})");
    EXPECT_TRUE(fs::exists(root_ / "archive/deleted/2024-05-01/old.txt"));

    // With --allow-mass-cleanup the same rules remove both copies.
    CliProcess allowed({"prune", "--dst", root_.string(), "--keep-versions", "0", "--keep-days", "1",
                        "--allow-mass-cleanup", "--json"});
    EXPECT_EQ(exit_code(allowed.finish()), 0);
    EXPECT_EQ(last_line(allowed.out), R"({"ok":true,"removed":2,"freed_bytes":5,"kept_by_floor":0})");
    // The plain prune now succeeds, so the allowed cleanup left no hold that refuses it.
    CliProcess again({"prune", "--dst", root_.string(), "--json"});
    EXPECT_EQ(exit_code(again.finish()), 0);
}

TEST_F(CliArchive, PruneRefusesASizeWithAFractionAsAUsageError) {
    CliProcess cli({"prune", "--dst", root_.string(), "--max-archive-size", "1.5G"});
    // A fractional size is a usage error (64), raised before anything is deleted.
    EXPECT_EQ(exit_code(cli.finish()), 64);
    EXPECT_TRUE(fs::exists(root_ / "archive/deleted/2024-05-01/old.txt"));
}

}  // namespace

// Run "r" of the fixture was killed before its end; "s" ended; the last line was cut off mid-write.
TEST_F(CliArchive, HistoryListsTheJournalsRunsNewestFirstPastADamagedLastLine) {
    // All records use run "s" and the same millisecond time. history shows the local text instead.
    const auto record = [](const char* local, journal::Body body) {
        return journal::format_record({MAY_1_0800 * 1000, local, "s", std::move(body)}) + "\n";
    };
    // Appends to the fixture's journal. The last write is cut-off JSON with no newline, which
    // history must skip.
    std::ofstream(root_ / journal::FOLDER / "2024-05.jsonl", std::ios::app)
        << record("2024-05-03 09:00:00", journal::RunStart{"daily_time", "mirror", "mtime", "/s"})
        << record("2024-05-03 09:01:05", journal::RunEnd{"completed_with_errors", 9, 1, 2, 3, 4, 5})
        << R"({"v":1,"type":"run","t":1,"local":"2024-05-04 09:00:00","run":"u","trig)";
    CliProcess json({"history", "--dst", root_.string(), "--json"});
    EXPECT_EQ(exit_code(json.finish()), 0);
    // Runs are listed newest first. The counts of "s" come from its RunEnd fields (new 1, update
    // 2, skip 3, deleted 4, errors 5), and 9 is not shown. "r" has no RunEnd, so it has a null
    // end, is marked interrupted, and its counts come from its FileChange records: new 2, update
    // 1.
    EXPECT_EQ(json.out,
              R"({"ok":true,"runs":[{"start":"2024-05-03 09:00:00","end":"2024-05-03 09:01:05","trigger":"daily_time",)"
              R"("result":"completed_with_errors","new":1,"update":2,"deleted":4,"skip":3,"errors":5},)"
              R"({"start":"2024-05-01 10:00:00","end":null,"trigger":"cli","result":"interrupted","new":2,"update":1,)"
              R"("deleted":0,"skip":0,"errors":0}]})"
              "\n");
    // --limit 1 keeps only the newest run.
    CliProcess text({"history", "--dst", root_.string(), "--limit", "1"});
    EXPECT_EQ(exit_code(text.finish()), 0);
    EXPECT_EQ(text.out, "2024-05-03 09:00:00 → 2024-05-03 09:01:05｜daily_time｜completed_with_errors｜"
                        "新增 1 更新 2 删除 4 跳过 3 错误 5\n");
    CliProcess missing({"history", "--dst", (tmp_ / "nowhere").string(), "--json"});
    EXPECT_EQ(exit_code(missing.finish()), 2);
}
