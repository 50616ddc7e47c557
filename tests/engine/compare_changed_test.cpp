#include <gtest/gtest.h>

#include "engine/compare_changed.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

struct CompareCase {
    std::string name;
    std::string mode;
    std::string src_content;
    double src_mtime;
    std::string dst_content;  // "<missing>" leaves no backup copy
    double dst_mtime;
    bool changed;
};

class CompareChanged : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareChanged, DecidesByModeFacts) {
    const CompareCase& c = GetParam();
    TempDir tmp;
    write_file(tmp / "src", c.src_content);
    set_mtime(tmp / "src", c.src_mtime);
    if (c.dst_content != "<missing>") {
        write_file(tmp / "dst", c.dst_content);
        set_mtime(tmp / "dst", c.dst_mtime);
    }
    EXPECT_EQ(compare_changed(tmp / "src", tmp / "dst", c.mode), c.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CompareChanged,
    ::testing::Values(
        CompareCase{"SameWholeSecond", "mtime", "abc", 10.2, "abc", 10.8, false},
        CompareCase{"NextWholeSecond", "mtime", "abc", 10.9, "abc", 11.0, true},
        CompareCase{"OneByteLonger", "mtime", "abc", 10.0, "abcd", 10.0, true},
        CompareCase{"SameSizeOtherBytes", "mtime", "abc", 10.0, "xyz", 10.0, false},
        CompareCase{"BackupVanished", "mtime", "abc", 10.0, "<missing>", 0, true},
        CompareCase{"UnknownModeIsTime", "size", "abc", 10.2, "abc", 10.8, false},
        CompareCase{"HashIgnoresTimes", "hash", "abc", 10.0, "abc", 99999.0, false},
        CompareCase{"HashSeesSameSizeEdit", "hash", "abc", 10.0, "xyz", 10.0, true},
        CompareCase{"HashBackupVanished", "hash", "abc", 10.0, "<missing>", 0, true}),
    [](const auto& info) { return info.param.name; });

TEST(CompareChangedUnreadable, AFolderInPlaceOfAFileCountsAsChanged) {
    TempDir tmp;
    write_file(tmp / "src", "abc");
    fs::create_directory(tmp / "dst");
    EXPECT_TRUE(compare_changed(tmp / "src", tmp / "dst", "hash"));
    EXPECT_TRUE(compare_changed(tmp / "src", tmp / "dst", "mtime"));
}
