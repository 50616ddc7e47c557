/*
 * Tests write_file_atomically in fresh temporary folders. Each test compares the whole folder tree
 * afterwards, so leftover temporary files, truncated content or changes after a failure would all
 * show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "settings/atomic_file.h"
#include "tree_fixture.h"

namespace tamsel {
namespace {

namespace fs = std::filesystem;
using testing::make_tree;
using testing::read_file;
using testing::read_tree;
using testing::TempDir;

TEST(AtomicFile, CreatesAndThenReplacesTheWholeFile) {
    TempDir dir;
    const fs::path target = dir / "settings.json";
    write_file_atomically(target, "a long first content");
    // The shorter second write must leave no tail of the first content and no extra file beside
    // the target.
    write_file_atomically(target, "short");
    EXPECT_EQ(read_tree(dir.path()), (std::map<std::string, std::string>{{"settings.json", "short"}}));
}

TEST(AtomicFile, WritesBytesAsTheyAre) {
    TempDir dir;
    // Passing a length keeps the bytes after the embedded NUL, which a plain literal would drop.
    const std::string content = std::string("路径\r\n\0end", 13);
    write_file_atomically(dir / "x", content);
    EXPECT_EQ(read_file(dir / "x"), content);
}

TEST(AtomicFile, AFolderInTheWayFailsAndLeavesEverythingAsItWas) {
    TempDir dir;
    const std::map<std::string, std::string> before = {{"settings.json/old", "old content"},
                                                       {"neighbour.json", "kept"}};
    make_tree(dir.path(), before);
    // A folder at the target's name makes the write throw while its contents and the neighbouring
    // file stay as they were.
    EXPECT_THROW(write_file_atomically(dir / "settings.json", "new"), std::runtime_error);
    EXPECT_EQ(read_tree(dir.path()), before);
}

TEST(AtomicFile, AMissingParentFolderFailsAndCreatesNothing) {
    TempDir dir;
    EXPECT_THROW(write_file_atomically(dir / "missing" / "settings.json", "new"), std::runtime_error);
    // The failed write must not create the missing folder or any temporary file.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace tamsel
