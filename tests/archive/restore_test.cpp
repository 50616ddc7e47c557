// Restore writes nothing over anything and nothing outside the folder it restores into,
// whatever the backup root (perhaps on a shared disk) holds.
#include <gtest/gtest.h>

#include "archive/as_of.h"
#include "archive/restore.h"
#include "archive/restore_names.h"
#include "archive/restore_target.h"
#include "archive/root_reader.h"
#include "backup_fixture.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/run_lock.h"
#include "test_names.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;
using Tree = std::map<std::string, std::string>;

namespace {

// Runs any action and returns a thrown ValueError's text, or "accepted" if the action returns;
// other exceptions propagate.
std::string refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const ValueError& e) {
        return e.what();
    }
    return "accepted";
}

class Restore : public BackupRootTest {
protected:
    // With the default WhenTaken::refuse, a file already at the destination is a failure;
    // set_aside renames that file instead.
    RestoreResult restore(const std::vector<RestoreItem>& items, WhenTaken when_taken = WhenTaken::refuse) const {
        return restore_items(restore_request(when_taken), items);
    }

    // Writes the content at the given location under the root with a fixed modification time, then
    // builds a Version for it by hand. The area is mirror whatever the location, the size is the
    // content length, the mtime is in seconds, and no period is known.
    Version copy_at(const std::string& location, const std::string& content) const {
        write_copies({{location, content, "2024-05-01 09:00:00"}});
        return Version{location, Area::mirror, static_cast<std::int64_t>(content.size()),
                       ms_of("2024-05-01 09:00:00") / 1000, std::nullopt, std::nullopt, false};
    }
};

// Two set-aside restores to the same path. The first moves "current" to the stamped name. The
// second finds that name taken, so it adds _1 before the extension for "old". The final file
// carries the backup copy's modification time.
TEST_F(Restore, AFileInTheWayIsRenamedAsideInItsFolderNeverOverwritten) {
    make_tree(target_, {{"文档/报告.txt", "current"}});
    const Version old = copy_at("archive/changed/2024-05-02/文档/报告.txt", "old");
    const Version older = copy_at("archive/changed/2024-05-01/文档/报告.txt", "older");

    RestoreResult first = restore({{"文档/报告.txt", &old}}, WhenTaken::set_aside);
    RestoreResult second = restore({{"文档/报告.txt", &older}}, WhenTaken::set_aside);

    EXPECT_EQ(read_tree(target_), (Tree{{"文档/报告.txt", "older"},
                                        {"文档/报告 (恢复前 2024-05-03 101500).txt", "current"},
                                        {"文档/报告 (恢复前 2024-05-03 101500)_1.txt", "old"}}));
    EXPECT_EQ(first.restored + second.restored, 2u);
    // set_aside lists, as full target paths, only the files this call moved.
    EXPECT_EQ(second.set_aside, std::vector<fs::path>{target_ / path_from_utf8("文档/报告 (恢复前 2024-05-03 101500)_1.txt")});
    EXPECT_EQ(fs::last_write_time(target_ / path_from_utf8("文档/报告.txt")),
              fs::last_write_time(root_ / path_from_utf8(older.location)));
}

// A folder restore into a target that already holds a.txt. That item fails, with its relative path
// in the message, while b.txt is still written, so bytes counts only b's single byte.
TEST_F(Restore, AFolderRestoreRefusesAFileInTheWayAndATargetThatIsNotEmpty) {
    make_tree(target_, {{"a.txt", "mine"}});
    const Version a = copy_at("mirror/a.txt", "backed up");
    const Version b = copy_at("mirror/b.txt", "b");
    const RestoreResult result = restore({{"a.txt", &a}, {"b.txt", &b}});
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].text(), "a.txt：恢复目标中已有同名文件，未覆盖");
    EXPECT_EQ(read_tree(target_), (Tree{{"a.txt", "mine"}, {"b.txt", "b"}}));
    EXPECT_EQ(result.bytes, 1u);

    // prepare_empty_folder refuses a non-empty folder and a file, and creates a missing folder
    // together with its parents.
    EXPECT_EQ(refusal([&] { prepare_empty_folder(target_); }),
              "恢复目标文件夹不是空的：" + target_.string() + "。请选择一个不存在或空的文件夹。");
    EXPECT_EQ(refusal([&] { prepare_empty_folder(target_ / "a.txt"); }), "恢复目标不是文件夹：" + (target_ / "a.txt").string());
    EXPECT_EQ(refusal([&] { prepare_empty_folder(tmp_ / "new/deeper"); }), "accepted");
    EXPECT_TRUE(fs::is_directory(tmp_ / "new/deeper"));
}

struct PathCase {
    std::string rel;
    std::string refusal;
};

class CheckedComponents : public ::testing::TestWithParam<PathCase> {};

TEST_P(CheckedComponents, PathsThatWouldLeaveTheTargetAreRefused) {
    EXPECT_EQ(refusal([&] { checked_components(GetParam().rel); }), GetParam().refusal);
}

const std::string OUTSIDE = "路径越出了所在的文件夹（含 ..、绝对路径或盘符），已拒绝：";

// Names that merely contain dots, such as "..a" and "b..c", pass. The following are refused with
// OUTSIDE followed by the path: a ".." step, absolute and UNC paths, a drive letter with or
// without a slash, empty steps from "//" or a trailing "/", a "." step, and the empty path. Test
// names start with the case index, which keeps them distinct whatever test_name makes of each
// path.
INSTANTIATE_TEST_SUITE_P(Paths, CheckedComponents,
                         ::testing::Values(PathCase{"a/b.txt", "accepted"}, PathCase{"..a/b..c", "accepted"},
                                           PathCase{"../x", OUTSIDE + "../x"}, PathCase{"a/../../x", OUTSIDE + "a/../../x"},
                                           PathCase{"/etc/passwd", OUTSIDE + "/etc/passwd"},
                                           PathCase{"\\\\server\\x", OUTSIDE + "\\\\server\\x"},
                                           PathCase{"C:/x", OUTSIDE + "C:/x"}, PathCase{"c:x", OUTSIDE + "c:x"},
                                           PathCase{"a//b", OUTSIDE + "a//b"}, PathCase{"a/./b", OUTSIDE + "a/./b"},
                                           PathCase{"a/", OUTSIDE + "a/"}, PathCase{"", OUTSIDE}),
                         [](const auto& info) { return "Case" + std::to_string(info.index) + "_" + test_name(info.param.rel); });

// Device names match in any letter case and with any extension after the first dot, even with a
// space before the dot as in "prn .log". Longer words, com0, com10, a bare lpt, a name with
// letters in front, and a name starting with a dot do not match.
TEST(WindowsDeviceNames, AreKnownInAnyCaseAndWithAnyExtension) {
    for (const char* name : {"CON", "nul", "Aux.txt", "com1", "LPT9.tar.gz", "prn .log"}) {
        EXPECT_TRUE(is_windows_device_name(name)) << name;
    }
    for (const char* name : {"CONSOLE", "com0", "com10", "lpt", "xcon", ".con"}) EXPECT_FALSE(is_windows_device_name(name)) << name;
}

// A journal written to lead restored files out of the target: records whose paths climb out,
// and one that claims an archived copy for such a path.
TEST_F(Restore, ACraftedJournalWritesNothingOutsideTheTarget) {
    // Copies exist only for a.txt. The journal names paths that climb out of the target, plus a
    // deleted copy whose location climbs out of the root.
    write_copies({
        {"archive/changed/2024-05-02/a.txt", "v1", "2024-05-01 09:00:00"},
        {"mirror/a.txt", "v2", "2024-05-02 09:00:00"},
    });
    write_journal({
        {"2024-05-01 10:00:00", "r1", run_start()},
        {"2024-05-01 10:00:00", "r1", file_new("../../outside/a.txt")},
        {"2024-05-01 10:00:01", "r1", file_new("/etc/evil")},
        {"2024-05-02 10:00:00", "r2", run_start()},
        {"2024-05-02 10:00:00", "r2", file_update("../../outside/a.txt", "archive/changed/2024-05-02/a.txt")},
        {"2024-05-02 10:00:01", "r2", file_delete("../evil.txt", "archive/deleted/2024-05-02/../../../../evil.txt")},
    });
    // Both as of 05-01 12:00 and as of now, only a.txt comes back (v1, then v2), and the index
    // holds just that one file: the escaping records add no files.
    for (const std::optional<std::string>& local : {std::optional<std::string>("2024-05-01 12:00:00"), std::optional<std::string>()}) {
        EXPECT_EQ(restored_as_of(local), (Tree{{"a.txt", local ? "v1" : "v2"}}));
    }
    EXPECT_EQ(index().files().size(), 1u);

    // These Versions are built by hand and reach the restore without passing through the index.
    // One pairs a path that climbs out with a valid copy; the other pairs a valid name with a
    // location that climbs out of the root.
    const Version copy{"archive/changed/2024-05-02/a.txt", Area::changed, 2, 0, std::nullopt, std::nullopt, false};
    const Version escaping{"archive/changed/2024-05-02/../../../../outside.txt", Area::changed, 2, 0, std::nullopt, std::nullopt, false};
    // The target is removed, so anything found there afterwards could only come from this restore.
    fs::remove_all(target_);
    const RestoreResult result = restore({{"../../outside.txt", &copy}, {"b.txt", &escaping}});
    ASSERT_EQ(result.failures.size(), 2u);
    // A bad path is reported with the path itself, and a bad location with the location.
    EXPECT_EQ(result.failures[0].reason, OUTSIDE + "../../outside.txt");
    EXPECT_EQ(result.failures[1].reason, OUTSIDE + escaping.location);
    // Everything under the temporary folder except the backup root must be absent, which shows
    // that no file landed outside the target either.
    Tree outside = read_tree(tmp_.path());
    std::erase_if(outside, [](const auto& file) { return file.first.starts_with("backup/"); });
    EXPECT_EQ(outside, Tree{});
}

#ifndef _WIN32
// These symbolic links need POSIX. target/sub links to a folder elsewhere, and mirror/link.txt in
// the backup links to a file elsewhere.
TEST_F(Restore, FollowsNoLinkOutOfTheTargetAndReadsNoLinkInTheBackup) {
    make_tree(tmp_ / "elsewhere", {{"secret.txt", "secret"}});
    fs::create_directories(target_);
    fs::create_directory_symlink(tmp_ / "elsewhere", target_ / "sub");
    const Version in_sub = copy_at("mirror/sub/x.txt", "x");
    fs::create_directories(root_ / "mirror");
    fs::create_symlink(tmp_ / "elsewhere/secret.txt", root_ / "mirror/link.txt");
    const Version link{"mirror/link.txt", Area::mirror, 6, 0, std::nullopt, std::nullopt, false};

    const RestoreResult result = restore({{"sub/x.txt", &in_sub}, {"link.txt", &link}});

    ASSERT_EQ(result.failures.size(), 2u);
    // Writing through sub/ is refused rather than following the link, and the linked copy is
    // refused rather than read. The elsewhere folder keeps its file, and link.txt is never
    // created.
    EXPECT_EQ(result.failures[0].reason, "恢复目标中的“" + (target_ / "sub").string() + "”不是文件夹（或是链接），未写入");
    EXPECT_EQ(result.failures[1].reason, "备份中的这份副本不是普通文件（可能是链接），未恢复");
    EXPECT_EQ(read_tree(tmp_ / "elsewhere"), (Tree{{"secret.txt", "secret"}}));
    EXPECT_FALSE(fs::exists(target_ / "link.txt"));
}
#endif

// The lock is released when this inner scope ends; after that, lock_for_restore is accepted, and a
// missing root is refused with its name.
TEST_F(Restore, RefusedWhileARunHoldsTheLockAndStopsBeforeTheNextFile) {
    {
        const std::optional<RunLock> run = RunLock::try_take(root_);
        ASSERT_TRUE(run);
        EXPECT_EQ(refusal([&] { lock_for_restore(root_); }), "备份正在进行，备份根目录已被锁定；请等备份结束后再恢复。");
    }
    EXPECT_EQ(refusal([&] { lock_for_restore(root_); }), "accepted");
    EXPECT_EQ(refusal([&] { lock_for_restore(root_ / "missing"); }), "无法读取备份根目录：" + (root_ / "missing").string());

    const Version a = copy_at("mirror/a.txt", "a");
    // A stop set before the first file ends the restore at once: nothing is restored and the
    // target is not even created.
    const std::atomic<bool> stop{true};
    RestoreRequest request = restore_request();
    request.stop = &stop;
    const RestoreResult stopped = restore_items(request, {{"a.txt", &a}});
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.restored, 0u);
    EXPECT_FALSE(fs::exists(target_));
}

// gone.txt has both a changed and a deleted archive, and it comes back with the deleted one, which
// is newer. back.txt is current again in the mirror, so it is not counted as deleted, and
// other.txt lies outside docs. For the whole backup, gone.txt and other.txt give 2.
TEST_F(BackupRootTest, DeletedFilesComeWithTheirNewestArchivedCopy) {
    write_copies({
        {"archive/changed/2024-05-01/docs/gone.txt", "first", "2024-04-01 00:00:00"},
        {"archive/deleted/2024-05-02/docs/gone.txt", "last", "2024-04-02 00:00:00"},
        {"archive/deleted/2024-05-02/docs/back.txt", "old", "2024-04-02 00:00:00"},
        {"mirror/docs/back.txt", "again", "2024-05-03 00:00:00"},
        {"archive/deleted/2024-05-02/other.txt", "o", "2024-04-02 00:00:00"},
    });
    const VersionIndex versions = index();
    const std::vector<RestoreItem> deleted = deleted_files(versions, "docs");
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].path, "docs/gone.txt");
    EXPECT_EQ(deleted[0].version->location, "archive/deleted/2024-05-02/docs/gone.txt");
    EXPECT_EQ(deleted_files(versions, "").size(), 2u);
}

}  // namespace
