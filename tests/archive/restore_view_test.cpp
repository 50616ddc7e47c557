// The versions-and-restore window's view logic: the tree and its filters, the rows of a file's
// versions, and which restore actions a selection allows. Built from an in-memory listing.
#include <gtest/gtest.h>

#include "archive/index_builder.h"
#include "archive/restore_view.h"
#include "backup_fixture.h"
#include "test_names.h"

using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::archive::view;
using namespace tamsel::testing;
using Lines = std::vector<std::string>;

namespace {

// Built in memory without touching the disk. Each copy gives its area, day folder (empty for the
// mirror), relative path, size and mtime. Report.TXT has two versions, while gone.txt and
// old/x.txt exist only as deleted copies.
VersionIndex sample_index() {
    VersionIndexBuilder builder;
    builder.add_copy(Area::mirror, {}, "docs/a.txt", 10, 0);
    builder.add_copy(Area::mirror, {}, "docs/Report.TXT", 10, 0);
    builder.add_copy(Area::changed, "2024-05-01", "docs/Report.TXT", 10, 0);
    builder.add_copy(Area::deleted, "2024-05-02", "docs/gone.txt", 10, 0);
    builder.add_copy(Area::deleted, "2024-05-02", "old/x.txt", 10, 0);
    builder.add_copy(Area::mirror, {}, "photos/2024/img.jpg", 10, 0);
    return builder.finish();
}

// The tree as indented rows, a folder's row ending in "/".
void outline(const TreeNode& node, const std::string& indent, Lines& lines) {
    // Depth first, visiting children in the order build_tree returns them.
    for (const TreeNode& child : node.children) {
        lines.push_back(indent + child.text + (child.folder ? "/" : ""));
        outline(child, indent + "  ", lines);
    }
}

struct TreeCase {
    std::string name;
    // By position: first a flag for deleted files only, then the text to match in names.
    TreeFilter filter;
    Lines rows;
};

class Tree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Tree, ShowsWhatTheFilterLetsThroughWithDeletedFilesMarked) {
    Lines rows;
    outline(build_tree(sample_index(), GetParam().filter), "", rows);
    EXPECT_EQ(rows, GetParam().rows);
}

// Report.TXT comes before a.txt, so children are not sorted ignoring case. Deleted files, and a
// folder holding only deleted files, carry （已删除）. Text matches in any letter case. A matching
// folder, such as 2024 for "202", keeps its whole contents. Both filters can apply together, and
// no match gives no rows.
INSTANTIATE_TEST_SUITE_P(
    Filters, Tree,
    ::testing::Values(
        TreeCase{"All", {}, {"docs/", "  Report.TXT", "  a.txt", "  gone.txt（已删除）", "old（已删除）/", "  x.txt（已删除）",
                             "photos/", "  2024/", "    img.jpg"}},
        TreeCase{"OnlyDeleted", {true, ""}, {"docs/", "  gone.txt（已删除）", "old（已删除）/", "  x.txt（已删除）"}},
        TreeCase{"NameInAnyCase", {false, "report"}, {"docs/", "  Report.TXT"}},
        TreeCase{"FolderName", {false, "202"}, {"photos/", "  2024/", "    img.jpg"}},
        TreeCase{"DeletedAndName", {true, "GONE"}, {"docs/", "  gone.txt（已删除）"}},
        TreeCase{"NoMatch", {false, "zzz"}, {}}),
    [](const auto& info) { return info.param.name; });

using VersionRows = BackupRootTest;

TEST_F(VersionRows, ShowPeriodSizeAndDayOnlyMarks) {
    // A Moment's flag marks a time known only to the day. Such a time prints as a date alone, adds
    // （仅知日期） to the period, and sets the row's day flag.
    const Moment day{ms_of("2024-05-02 00:00:00"), true};
    const Moment exact{ms_of("2024-05-02 15:00:00"), false};
    const std::int64_t mtime = ms_of("2024-05-01 09:00:00") / 1000;
    // Sizes trace as follows: 512 stays in bytes, 1536 / 1024 = 1.5 KB, 3 << 20 is 3.0 MB, and
    // 5,000,000,000 / 1024^3 ≈ 4.66 prints as 4.7 GB. A missing start prints 不详 and a missing end
    // prints 至今.
    const std::vector<Version> versions{
        {"new_only/a.txt", Area::new_only, 0, mtime, std::nullopt, std::nullopt, false},
        {"archive/changed/2024-05-02/a.txt", Area::changed, 512, mtime, std::nullopt, day, false},
        {"archive/changed/2024-05-02/a_1.txt", Area::changed, 1536, mtime, day, exact, false},
        {"mirror/a.txt", Area::mirror, 3 << 20, mtime, exact, std::nullopt, true},
        {"archive/deleted/2024-05-03/a.txt", Area::deleted, 5'000'000'000, mtime, exact, exact, true},
    };
    Lines rows;
    for (const VersionRow& row : version_rows(versions)) {
        rows.push_back(row.kind + "｜" + row.period + "｜" + row.size + "｜" + row.modified + "｜" + row.location +
                       (row.day_only ? "｜day" : ""));
    }
    EXPECT_EQ(rows, (Lines{
                        "仅新增副本｜不详 至今｜0 字节｜2024-05-01 09:00:00｜new_only/a.txt",
                        "旧版本｜不详 至 2024-05-02（仅知日期）｜512 字节｜2024-05-01 09:00:00｜archive/changed/2024-05-02/a.txt｜day",
                        "旧版本｜2024-05-02 至 2024-05-02 15:00:00（仅知日期）｜1.5 KB｜2024-05-01 09:00:00｜"
                        "archive/changed/2024-05-02/a_1.txt｜day",
                        "当前副本｜2024-05-02 15:00:00 至今｜3.0 MB｜2024-05-01 09:00:00｜mirror/a.txt",
                        "删除前的副本｜2024-05-02 15:00:00 至 2024-05-02 15:00:00｜4.7 GB｜2024-05-01 09:00:00｜"
                        "archive/deleted/2024-05-03/a.txt",
                    }));
}

struct ActionCase {
    std::string name;
    // By position: the path, or none for the whole backup; the version position, or none; and a
    // flag that, as the in-place cases show, decides whether restoring in place is allowed.
    Selection selection;
    // In order: version to folder, version in place, folder as of, deleted.
    RestoreActions expected;
};

class Actions : public ::testing::TestWithParam<ActionCase> {};

TEST_P(Actions, FollowTheSelection) {
    const RestoreActions actions = restore_actions(sample_index(), GetParam().selection);
    const RestoreActions& expected = GetParam().expected;
    EXPECT_EQ(actions.version_to_folder, expected.version_to_folder);
    EXPECT_EQ(actions.version_in_place, expected.version_in_place);
    EXPECT_EQ(actions.folder_as_of, expected.folder_as_of);
    EXPECT_EQ(actions.deleted, expected.deleted);
}

// A folder allows a restore as of a time, and a deleted-files restore only if it holds deleted
// files. A file needs a version within its list, so position 2 of Report.TXT's two versions allows
// nothing. A deleted file allows every action except folder as of, and an unknown path allows
// none.
INSTANTIATE_TEST_SUITE_P(
    Selections, Actions,
    ::testing::Values(ActionCase{"WholeBackup", {std::nullopt, std::nullopt, true}, {false, false, true, true}},
                      ActionCase{"FolderWithDeleted", {"docs", std::nullopt, true}, {false, false, true, true}},
                      ActionCase{"FolderWithout", {"photos", std::nullopt, true}, {false, false, true, false}},
                      ActionCase{"FileNoVersion", {"docs/a.txt", std::nullopt, true}, {false, false, false, false}},
                      ActionCase{"FileSourceUnknown", {"docs/a.txt", 0, false}, {true, false, false, false}},
                      ActionCase{"FileSourceKnown", {"docs/Report.TXT", 1, true}, {true, true, false, false}},
                      ActionCase{"VersionPastTheList", {"docs/Report.TXT", 2, true}, {false, false, false, false}},
                      ActionCase{"DeletedFile", {"docs/gone.txt", 0, true}, {true, true, false, true}},
                      ActionCase{"Unknown", {"nope", 0, true}, {false, false, false, false}}),
    [](const auto& info) { return info.param.name; });

TEST(VersionItem, GoesToTheRelativePathInPlaceAndToTheNameElsewhere) {
    const VersionIndex index = sample_index();
    const VersionIndex::File& report = *index.find("docs/Report.TXT");
    // Position 0 is the oldest version, the changed archive; position 1 is the mirror copy.
    // Restoring in place keeps the relative path, while restoring elsewhere keeps only the file
    // name.
    const RestoreItem in_place = version_item(report, 0, true);
    const RestoreItem elsewhere = version_item(report, 1, false);
    EXPECT_EQ(in_place.path, "docs/Report.TXT");
    EXPECT_EQ(in_place.version->location, "archive/changed/2024-05-01/docs/Report.TXT");
    EXPECT_EQ(elsewhere.path, "Report.TXT");
    EXPECT_EQ(elsewhere.version->location, "mirror/docs/Report.TXT");
}

TEST(RestoreSummary, NamesCountSizeFailuresAndStop) {
    // Fields by position: files restored, bytes, failures, set-aside paths, stopped. 2048 bytes
    // prints as 2.0 KB, and the failure and stop parts appear only when they have something to
    // report.
    EXPECT_EQ(restore_summary_text({3, 2048, {{"a", "x"}}, {}, true}), "已恢复 3 个文件，共 2.0 KB；1 个失败；已停止");
    EXPECT_EQ(restore_summary_text({1, 5, {}, {}, false}), "已恢复 1 个文件，共 5 字节");
}

}  // namespace
