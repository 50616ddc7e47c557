/*
 * Checks compare_changed, which decides whether a source file differs from its backup copy. The
 * mtime mode compares whole-second modification time and size, and the hash mode compares file
 * digests. The table writes both files with chosen contents and times, and the other tests cover a
 * folder in place of the backup and the form that takes source facts read ahead on another thread.
 */
#include <gtest/gtest.h>

#include "engine/compare_changed.h"
#include "engine/sha1_of_file.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

struct CompareCase {
    std::string name;
    ChangeTest mode;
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

// The mtime mode compares whole seconds: 10.2 and 10.8 are both 10, while 10.9 and 11.0 differ. A
// same-size edit at the same time passes unseen, and a missing backup always counts as changed.
INSTANTIATE_TEST_SUITE_P(
    Table, CompareChanged,
    ::testing::Values(
        CompareCase{"SameWholeSecond", ChangeTest::Mtime, "abc", 10.2, "abc", 10.8, false},
        CompareCase{"NextWholeSecond", ChangeTest::Mtime, "abc", 10.9, "abc", 11.0, true},
        CompareCase{"OneByteLonger", ChangeTest::Mtime, "abc", 10.0, "abcd", 10.0, true},
        CompareCase{"SameSizeOtherBytes", ChangeTest::Mtime, "abc", 10.0, "xyz", 10.0, false},
        CompareCase{"BackupVanished", ChangeTest::Mtime, "abc", 10.0, "<missing>", 0, true},
        CompareCase{"HashIgnoresTimes", ChangeTest::Hash, "abc", 10.0, "abc", 99999.0, false},
        CompareCase{"HashSeesSameSizeEdit", ChangeTest::Hash, "abc", 10.0, "xyz", 10.0, true},
        CompareCase{"HashBackupVanished", ChangeTest::Hash, "abc", 10.0, "<missing>", 0, true}),
    [](const auto& info) { return info.param.name; });

// A folder in place of the backup copy is reported as changed in both modes, not raised as an
// error.
TEST(CompareChangedUnreadable, AFolderInPlaceOfAFileCountsAsChanged) {
    TempDir tmp;
    write_file(tmp / "src", "abc");
    fs::create_directory(tmp / "dst");
    EXPECT_TRUE(compare_changed(tmp / "src", tmp / "dst", ChangeTest::Hash));
    EXPECT_TRUE(compare_changed(tmp / "src", tmp / "dst", ChangeTest::Mtime));
}

// The copy pass may hand over the source's digest read earlier on another thread.
TEST(CompareChangedReadAhead, UsesTheSourceDigestReadAheadAndReadsTheSourceOnlyWithoutOne) {
    TempDir tmp;
    write_file(tmp / "dst", "abc");
    write_file(tmp / "src", "abc");
    const std::string digest_of_abc = sha1_of_file(tmp / "dst");
    // The second lambda gives the path to read only when no digest was read ahead, so passing
    // "gone" shows whether the source was read.
    const auto judge = [&](bool digest_read, std::optional<std::string> digest, const fs::path& source) {
        std::error_code ec;
        SourceFacts facts;
        facts.found = platform::look_up_path(tmp / "src", ec);
        facts.digest_read = digest_read;
        facts.digest = std::move(digest);
        const platform::PathLookup dst_found = platform::look_up_path(tmp / "dst", ec);
        return compare_changed([&] { return facts; }, dst_found, [&] { return std::pair(source, tmp / "dst"); },
                               ChangeTest::Hash);
    };
    // "gone" doesn't exist: a digest read ahead is used as it is.
    EXPECT_FALSE(judge(true, digest_of_abc, tmp / "gone"));
    // A read-ahead that found no digest counts as changed. If the source were read again here, its
    // equal content would have given false.
    EXPECT_TRUE(judge(true, std::nullopt, tmp / "src"));
    // A digest of forty '0' characters doesn't match the backup, so the file counts as changed.
    EXPECT_TRUE(judge(true, std::string(40, '0'), tmp / "src"));
    // Without one the source itself is read.
    EXPECT_FALSE(judge(false, std::nullopt, tmp / "src"));
    // With no read-ahead digest and a source that can't be read, the result is changed.
    EXPECT_TRUE(judge(false, std::nullopt, tmp / "gone"));
}
