/*
 * Checks that a path looked up directly with look_up_path, and the same name looked up through a
 * FolderLookup, give one answer: whether it exists and, for a file, a stamp of size and mtime cut
 * to whole seconds. Absent paths, even below a file or a missing folder, are a plain answer that
 * sets no error. A folder has no stamp, and a FolderLookup that missed a folder finds it once the
 * folder has been made.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform_files.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

// A fractional mtime and the whole seconds the stamp must hold, e.g. 10.9 gives 10, not 11.
struct StampCase {
    double mtime;
    std::int64_t whole_seconds;
};

std::vector<StampCase> stamp_cases() {
    std::vector<StampCase> cases = {{10.2, 10}, {10.9, 10}, {11.0, 11}, {0.0, 0}};
#ifndef _WIN32
    // Before the epoch the cut is still toward zero.
    cases.push_back({-1.5, -1});
    cases.push_back({-2.0, -2});
#endif
    return cases;
}

// A fresh FolderLookup for each call, so no earlier lookup can shape the answer; EXPECT rather
// than ASSERT because gtest's ASSERT needs a function returning void.
platform::PathLookup by_folder(const fs::path& folder, const std::string& name) {
    platform::FolderLookup lookup;
    std::error_code ec;
    platform::PathLookup found = lookup.look_up(folder, fs::path(name).native(), ec);
    EXPECT_FALSE(ec) << ec.message();
    return found;
}

}  // namespace

TEST(FileLookup, StampHoldsSizeAndWholeSecondsCutTowardZero) {
    TempDir tmp;
    write_file(tmp / "f", "abcd");
    for (const StampCase& c : stamp_cases()) {
        set_mtime(tmp / "f", c.mtime);
        std::error_code ec;
        const platform::PathLookup found = platform::look_up_path(tmp / "f", ec);
        ASSERT_FALSE(ec);
        ASSERT_TRUE(found.exists);
        ASSERT_TRUE(found.stamp.has_value()) << c.mtime;
        EXPECT_EQ(*found.stamp, (platform::FileStamp{c.whole_seconds, 4})) << c.mtime;
        EXPECT_EQ(by_folder(tmp.path(), "f").stamp, found.stamp) << c.mtime;
    }
}

TEST(FileLookup, AbsenceIsAnAnswerAndAFolderHasNoStamp) {
    TempDir tmp;
    write_file(tmp / "file", "x");
    fs::create_directory(tmp / "folder");
    // A missing name, a name below a file and a name below a missing folder.
    for (const fs::path& absent : {tmp / "missing", tmp / "file" / "below", tmp / "missing" / "below"}) {
        std::error_code ec;
        EXPECT_FALSE(platform::look_up_path(absent, ec).exists) << absent;
        EXPECT_FALSE(ec) << absent;
        EXPECT_FALSE(by_folder(absent.parent_path(), absent.filename().string()).exists) << absent;
    }
    std::error_code ec;
    const platform::PathLookup folder = platform::look_up_path(tmp / "folder", ec);
    EXPECT_TRUE(folder.exists);
    EXPECT_FALSE(folder.stamp.has_value());
}

// The copy pass creates a target folder after its first file was looked up as missing.
TEST(FileLookup, AFolderCreatedAfterAMissIsFoundOnTheNextLookup) {
    TempDir tmp;
    platform::FolderLookup lookup;
    std::error_code ec;
    const fs::path::string_type name = fs::path("f").native();
    EXPECT_FALSE(lookup.look_up(tmp / "later", name, ec).exists);
    write_file(tmp / "later" / "f", "x");
    EXPECT_TRUE(lookup.look_up(tmp / "later", name, ec).exists);
    EXPECT_FALSE(ec);
}
