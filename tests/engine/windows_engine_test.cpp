// The engine's Windows behaviours: case-insensitive containment, Chinese and case-only
// names in a backup, the copy's times and attributes, trees deeper than 260 characters, and
// the hidden run lock file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "common/path_text.h"
#include "engine/path_helpers.h"
#include "engine/run_lock.h"
#include "engine/safe_copy.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

struct DriveCase {
    const char* name;
    const char* parent;
    const char* child;
    bool expected;
};

class WindowsContainment : public ::testing::TestWithParam<DriveCase> {};

TEST_P(WindowsContainment, ComparesComponentsWithoutRegardToLetterCase) {
    EXPECT_EQ(is_parent_or_same(path_from_utf8(GetParam().parent), path_from_utf8(GetParam().child)),
              GetParam().expected)
        << GetParam().parent << " / " << GetParam().child;
}

INSTANTIATE_TEST_SUITE_P(Drives, WindowsContainment,
                         ::testing::Values(DriveCase{"OtherCaseBelow", R"(D:\Data)", R"(d:\data\sub)", true},
                                           DriveCase{"LongerSibling", R"(D:\Data)", R"(D:\Data2)", false},
                                           DriveCase{"ShorterSibling", R"(D:\Data2)", R"(D:\Data)", false},
                                           DriveCase{"TrailingSeparator", R"(d:\DATA\)", R"(D:\data)", true},
                                           DriveCase{"SharedPrefixOnly", R"(D:\a)", R"(D:\ab)", false},
                                           DriveCase{"ChineseNames", R"(D:\数据\照片)", R"(d:\数据\照片\2024)", true},
                                           DriveCase{"OtherDrive", R"(C:\Data)", R"(D:\Data\sub)", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsContainment, HoldsForAnExistingFolderWrittenInOtherCase) {
    TempDir tmp;
    make_tree(tmp.path(), {{"Backup/Sub/", ""}});
    const std::string upper = utf8_from_path(tmp / "BACKUP");
    EXPECT_TRUE(is_parent_or_same(path_from_utf8(upper), tmp / "backup" / "sub"));
    EXPECT_TRUE(is_parent_or_same(tmp / "backup" / "SUB", path_from_utf8(upper + "\\sub\\new")));
}

TEST(WindowsPathText, RoundTripsChineseNamesThroughTheWideForm) {
    const std::string text = "C:\\备份\\照片 2024\\假期.jpg";
    const fs::path path = path_from_utf8(text);
    EXPECT_EQ(path.native(), L"C:\\\u5907\u4efd\\\u7167\u7247 2024\\\u5047\u671f.jpg");
    EXPECT_EQ(utf8_from_path(path), text);
}

TEST_F(WorkerTest, BacksUpChineseNamesWithTheirContent) {
    make_tree(src_, {{"照片/假期.jpg", "picture"}, {"文档/报告.txt", "report"}, {"说明.txt", "readme"}});

    const RunRecord record = run();

    EXPECT_EQ(record.stats()->new_, 3);
    EXPECT_EQ(read_tree(dst_ / "mirror"), read_tree(src_));
    const std::vector<std::string> logs = record.texts("log");
    EXPECT_NE(std::find(logs.begin(), logs.end(), "➕ 新建：" + shown("照片/假期.jpg")), logs.end());
}

// Windows sees Report.txt and report.txt as one file. A source file renamed only in letter
// case with new content replaces its backup copy; both take the new name.
TEST_F(WorkerTest, ChangedFileRenamedOnlyInCaseReplacesItsMirrorCopy) {
    make_tree(src_, {{"文档/Report.txt", "old bytes"}});
    run();
    fs::remove(src_ / path_from_utf8("文档/Report.txt"));
    make_tree(src_, {{"文档/report.txt", "new, longer bytes"}});

    const RunRecord second = run();

    EXPECT_EQ(second.stats()->update, 1);
    EXPECT_EQ(second.stats()->deleted, 0);
    EXPECT_EQ(read_tree(dst_ / "mirror"), (std::map<std::string, std::string>{{"文档/report.txt", "new, longer bytes"}}));
    EXPECT_EQ(read_tree(dst_ / "archive"),
              (std::map<std::string, std::string>{{"changed/" + std::string(RUN_DATE) + "/文档/report.txt", "old bytes"}}));
}

// Disabled: the deletion pass compares relative paths with regard to letter case, so an
// unchanged file renamed only in case has its backup copy moved to the deleted archive and
// the mirror lacks it until the next run. Enable once the source list compares names as
// the platform does.
TEST_F(WorkerTest, DISABLED_UnchangedFileRenamedOnlyInCaseKeepsItsMirrorCopy) {
    make_tree(src_, {{"文档/Report.txt", "same bytes"}});
    run();
    fs::rename(src_ / path_from_utf8("文档/Report.txt"), src_ / path_from_utf8("文档/report.txt"));

    const RunRecord second = run();

    EXPECT_EQ(second.stats()->deleted, 0);
    const std::map<std::string, std::string> mirror = read_tree(dst_ / "mirror");
    ASSERT_EQ(mirror.size(), 1u);
    EXPECT_EQ(CompareStringOrdinal(path_from_utf8(mirror.begin()->first).c_str(), -1,
                                   path_from_utf8("文档/report.txt").c_str(), -1, TRUE),
              CSTR_EQUAL);
    EXPECT_FALSE(fs::exists(dst_ / "archive" / "deleted"));
}

TEST(WindowsSafeCopy, KeepsTimesAndTheReadOnlyAttributeAndLeavesNoTemporaryFile) {
    TempDir tmp;
    write_file(tmp / "src", "content");
    set_mtime(tmp / "src", 1234567890.5);
    fs::permissions(tmp / "src", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    fs::create_directory(tmp / "out");
    platform::TargetFolders folders(tmp.path());

    copy_file_safely(tmp / "src", tmp / "out" / "dst", folders);

    EXPECT_EQ(read_file(tmp / "out" / "dst"), "content");
    EXPECT_EQ(fs::last_write_time(tmp / "out" / "dst"), fs::last_write_time(tmp / "src"));
    EXPECT_NE(GetFileAttributesW((tmp / "out" / "dst").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "out"), fs::directory_iterator()), 1);
    fs::permissions(tmp / "out" / "dst", fs::perms::owner_write, fs::perm_options::add);
    fs::permissions(tmp / "src", fs::perms::owner_write, fs::perm_options::add);
}

TEST(WindowsRunLock, CreatesItsFileHiddenAndTakesItAgainAfterRelease) {
    TempDir tmp;
    const fs::path lock_file = tmp.path() / RUN_LOCK_FILE_NAME;
    {
        const std::optional<RunLock> first = RunLock::try_take(tmp.path());
        ASSERT_TRUE(first);
        const DWORD attributes = GetFileAttributesW(lock_file.c_str());
        ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
        EXPECT_FALSE(RunLock::try_take(tmp.path()));
    }
    // Opening an existing hidden file must not trip over its attribute.
    EXPECT_TRUE(RunLock::try_take(tmp.path()));
    EXPECT_NE(GetFileAttributesW(lock_file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Wine lifts the 260-character limit for most calls but not for the C runtime's folder
// listing, which the walk therefore avoids.
TEST_F(WorkerTest, BacksUpATreeDeeperThan260Characters) {
    std::string rel;
    for (int level = 0; level < 14; ++level) rel += "folder_with_a_long_name_" + std::to_string(level) + "/";
    make_tree(src_, {{rel + "deep.txt", "deep"}, {"top.txt", "top"}});
    ASSERT_GT(utf8_from_path(dst_ / "mirror" / path_from_utf8(rel)).size(), 300u);

    const RunRecord first = run();
    EXPECT_EQ(first.stats()->new_, 2);
    EXPECT_EQ(first.stats()->errors, 0);

    write_file(src_ / path_from_utf8(rel + "deep.txt"), "deeper");
    const RunRecord second = run("mirror", "hash");
    EXPECT_EQ(second.stats()->update, 1);
    EXPECT_EQ(second.stats()->skip, 1);
    EXPECT_EQ(read_file(dst_ / "mirror" / path_from_utf8(rel + "deep.txt")), "deeper");
    EXPECT_EQ(read_file(dst_ / "archive" / "changed" / RUN_DATE / path_from_utf8(rel + "deep.txt")), "deep");
}

}  // namespace
