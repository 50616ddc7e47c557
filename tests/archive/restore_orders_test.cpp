// The restores the versions-and-restore window orders: where each writes, what refuses one as a
// whole, the read-only copy behind "打开", and stopping the reading of a backup.
#include <gtest/gtest.h>

#include "archive/read_only_copy.h"
#include "archive/restore_orders.h"
#include "archive/root_reader.h"
#include "backup_fixture.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/run_lock.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;
using Tree = std::map<std::string, std::string>;

namespace {

class Orders : public BackupRootTest {
protected:
    Orders() {
        write_copies({
            {"mirror/docs/a.txt", "a now", "2024-05-02 12:00:00"},
            {"archive/changed/2024-05-02/docs/a.txt", "a before", "2024-05-01 09:00:00"},
            {"archive/deleted/2024-05-02/docs/old/gone.txt", "gone", "2024-04-01 09:00:00"},
            {"mirror/photos/p.jpg", "p", "2024-05-01 08:00:00"},
        });
        // Run r1 brings in both current files on 05-01. Run r2 at 05-02 13:00 replaces a.txt and
        // deletes gone.txt, which gives the archived copies exact periods.
        write_journal({
            {"2024-05-01 10:00:00", "r1", run_start()},
            {"2024-05-01 10:00:01", "r1", file_new("docs/a.txt")},
            {"2024-05-01 10:00:02", "r1", file_new("photos/p.jpg")},
            {"2024-05-02 13:00:00", "r2", run_start()},
            {"2024-05-02 13:00:01", "r2", file_update("docs/a.txt", "archive/changed/2024-05-02/docs/a.txt")},
            {"2024-05-02 13:00:02", "r2", file_delete("docs/old/gone.txt", "archive/deleted/2024-05-02/docs/old/gone.txt")},
        });
        // The index is taken once, after both the copies and the journal exist, and every order
        // reads this same index.
        versions_ = index();
    }

    RestoreResult carry(const RestoreOrder& order) const { return carry_out(versions_, order, restore_request()); }

    // Turns a thrown ValueError into its text and a normal return into "accepted", so a refusal
    // can be compared as a string; any other exception still propagates.
    std::string refusal(const RestoreOrder& order) const {
        try {
            carry(order);
        } catch (const ValueError& e) {
            return e.what();
        }
        return "accepted";
    }

    VersionIndex versions_;
};

struct OrderCase {
    std::string name;
    RestoreAction action;
    std::string path;
    // Position in the file's version list, oldest first; for docs/a.txt, 0 is "a before".
    std::size_t version;
    // Local time text, turned into milliseconds by ms_of; none restores the newest state.
    std::optional<std::string> as_of;
    Tree before;  // what the target holds first
    Tree after;
};

class EachOrder : public Orders, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(EachOrder, WritesWhereItsActionSays) {
    const OrderCase& c = GetParam();
    // The target is created only when the case gives it contents beforehand.
    if (!c.before.empty()) make_tree(target_, c.before);
    const std::optional<std::int64_t> as_of = c.as_of ? std::optional(ms_of(*c.as_of)) : std::nullopt;
    const RestoreResult result = carry({c.action, c.path, c.version, as_of, target_});
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(read_tree(target_), c.after);
}

// Restoring in place renames the current docs/a.txt with the set-aside stamp before the extension.
// 2024-05-02 00:00 comes before r2, so a.txt is the old text and gone.txt is still there. An empty
// path means the whole backup, and restoring it as of now leaves the deleted file out. A
// deleted-files restore keeps keep.txt and adds the deleted file beside it.
INSTANTIATE_TEST_SUITE_P(
    Actions, EachOrder,
    ::testing::Values(
        OrderCase{"VersionToFolder", RestoreAction::version_to_folder, "docs/a.txt", 0, {}, {}, {{"a.txt", "a before"}}},
        OrderCase{"VersionInPlaceSetsTheCurrentFileAside", RestoreAction::version_in_place, "docs/a.txt", 0, {},
                  {{"docs/a.txt", "edited"}},
                  {{"docs/a.txt", "a before"}, {"docs/a (恢复前 2024-05-03 101500).txt", "edited"}}},
        OrderCase{"FolderAsOfATime", RestoreAction::folder_as_of, "docs", 0, "2024-05-02 00:00:00", {},
                  {{"docs/a.txt", "a before"}, {"docs/old/gone.txt", "gone"}}},
        OrderCase{"WholeBackupNow", RestoreAction::folder_as_of, "", 0, {}, {},
                  {{"docs/a.txt", "a now"}, {"photos/p.jpg", "p"}}},
        OrderCase{"DeletedFilesOfAFolder", RestoreAction::deleted, "docs", 0, {}, {{"docs/keep.txt", "k"}},
                  {{"docs/keep.txt", "k"}, {"docs/old/gone.txt", "gone"}}},
        OrderCase{"OneDeletedFile", RestoreAction::deleted, "docs/old/gone.txt", 0, {}, {},
                  {{"docs/old/gone.txt", "gone"}}}),
    [](const auto& info) { return info.param.name; });

// A non-empty target, a target inside the root, an unknown path and a held run lock each refuse
// the whole order; the first case also leaves the target's own file untouched.
TEST_F(Orders, RefusedAsAWholeForABusyRootATargetInsideItOrAFolderRestoreIntoANonEmptyFolder) {
    make_tree(target_, {{"mine.txt", "m"}});
    EXPECT_EQ(refusal({RestoreAction::folder_as_of, "docs", 0, {}, target_}),
              "恢复目标文件夹不是空的：" + target_.string() + "。请选择一个不存在或空的文件夹。");
    EXPECT_EQ(read_tree(target_), (Tree{{"mine.txt", "m"}}));

    EXPECT_NE(refusal({RestoreAction::version_to_folder, "docs/a.txt", 0, {}, root_ / "mirror"}), "accepted");
    EXPECT_EQ(refusal({RestoreAction::version_to_folder, "docs/nope.txt", 0, {}, target_}), "备份中没有这个文件：docs/nope.txt");

    // The lock stays held until the test ends, so the same order is refused because the root is
    // busy.
    const std::optional<RunLock> run = RunLock::try_take(root_);
    ASSERT_TRUE(run);
    EXPECT_EQ(refusal({RestoreAction::version_to_folder, "docs/a.txt", 0, {}, target_}),
              "备份正在进行，备份根目录已被锁定；请等备份结束后再恢复。");
}

// write_read_only_copy writes version 0 of docs/a.txt into the given folder under its file name
// and removes the owner's write bit; each call to new_viewing_folder returns a different folder.
TEST_F(Orders, AViewingCopyIsReadOnlyWithTheVersionsContentsInAFolderOfItsOwn) {
    const fs::path folder = new_viewing_folder();
    const fs::path copy = write_read_only_copy(root_, *versions_.find("docs/a.txt"), 0, folder);
    EXPECT_EQ(copy, folder / "a.txt");
    EXPECT_EQ(read_file(copy), "a before");
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(new_viewing_folder(), folder);
    // Write permission is restored before removal, because a read-only file can block remove_all
    // on some systems.
    fs::permissions(copy, fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(folder);
}

TEST_F(Orders, ReadingTheRootEndsOnceStopIsSet) {
    // Stop is set before the call, so indexing must give up with INDEX_STOPPED_TEXT; a normal
    // return is recorded as a failure.
    const std::atomic<bool> stop{true};
    try {
        index_backup_root(root_, &stop);
        ADD_FAILURE() << "read on after the stop";
    } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), INDEX_STOPPED_TEXT);
    }
}

}  // namespace
