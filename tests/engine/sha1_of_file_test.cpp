#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/sha1_of_file.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using tamsel::testing::TempDir;
using tamsel::testing::write_file;

TEST(Sha1OfFile, DigestsWholeFileAcrossBlocks) {
    TempDir tmp;
    write_file(tmp / "abc", "abc");
    write_file(tmp / "empty", "");
    EXPECT_EQ(sha1_of_file(tmp / "abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_of_file(tmp / "abc", 1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_of_file(tmp / "empty"), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The size given is the one read a moment before; a file that has changed size since must
// still be read to its real end, whatever size it has now.
TEST(Sha1OfFile, ASizeGivenBeforeNeverCutsOrStretchesTheRead) {
    TempDir tmp;
    write_file(tmp / "abc", "abc");
    const std::string abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
    for (const std::uintmax_t size : {0u, 1u, 2u, 3u, 4u, 100u}) {
        EXPECT_EQ(sha1_of_file(tmp / "abc", SHA1_READ_BYTES, size), abc) << size;
        EXPECT_EQ(sha1_of_file(tmp / "abc", 2, size), abc) << size;
        EXPECT_EQ(sha1_of_file(tmp / "abc", 3, size), abc) << size;
    }
}

TEST(Sha1OfFile, RaisesForWhatCannotBeRead) {
    TempDir tmp;
    fs::create_directory(tmp / "folder");
    EXPECT_THROW(sha1_of_file(tmp / "missing"), fs::filesystem_error);
    EXPECT_THROW(sha1_of_file(tmp / "folder"), fs::filesystem_error);
}
