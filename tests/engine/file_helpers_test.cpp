/*
 * Checks the engine's file helpers. ensure_unique_path picks free backup names, is_parent_or_same
 * tests folder containment on resolved paths, and sha1_of_file digests files over any block size
 * and a size given beforehand. human_exc formats the exception being handled.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/file_helpers.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using tamsel::testing::make_tree;
using tamsel::testing::TempDir;
using tamsel::testing::write_file;

struct UniquePathCase {
    std::string target;
    std::map<std::string, std::string> taken;  // trailing "/" makes a folder
    std::string expected;
};

class EnsureUniquePath : public ::testing::TestWithParam<UniquePathCase> {};

TEST_P(EnsureUniquePath, PicksTheFirstFreeName) {
    TempDir tmp;
    make_tree(tmp.path(), GetParam().taken);
    EXPECT_EQ(ensure_unique_path(tmp / GetParam().target), tmp / GetParam().expected);
}

// The counter goes before the last extension, so data.tar.gz becomes data.tar_1.gz. Names with no
// extension, or only a leading dot, get it at the end, and "name." becomes name._1. A taken
// a_1.txt doesn't matter while a.txt is free, and a folder counts as taken.
INSTANTIATE_TEST_SUITE_P(
    Table, EnsureUniquePath,
    ::testing::Values(UniquePathCase{"report.txt", {}, "report.txt"},
                      UniquePathCase{"report.txt", {{"report.txt", ""}}, "report_1.txt"},
                      UniquePathCase{"a.txt", {{"a.txt", ""}, {"a_1.txt", ""}}, "a_2.txt"},
                      UniquePathCase{"a.txt", {{"a_1.txt", ""}}, "a.txt"},
                      UniquePathCase{"data.tar.gz", {{"data.tar.gz", ""}}, "data.tar_1.gz"},
                      UniquePathCase{".profile", {{".profile", ""}}, ".profile_1"},
                      UniquePathCase{"Makefile", {{"Makefile", ""}}, "Makefile_1"},
                      UniquePathCase{"name.", {{"name.", ""}}, "name._1"},
                      UniquePathCase{"sub/x.txt", {{"sub/x.txt/", ""}}, "sub/x_1.txt"}));

struct ContainmentCase {
    std::string parent;
    std::string child;
    bool expected;
};

class IsParentOrSame : public ::testing::TestWithParam<ContainmentCase> {};

TEST_P(IsParentOrSame, ComparesResolvedPathsComponentWise) {
    TempDir tmp;
    make_tree(tmp.path(), {{"a/sub/", ""}, {"ab/", ""}});
#ifdef _WIN32
    if (GetParam().parent.starts_with("link") || GetParam().child.starts_with("link")) {
        GTEST_SKIP() << "wine can't create symbolic links";
    }
#else
    fs::create_directory_symlink(tmp / "a", tmp / "link_to_a");
#endif
    // "/" stands for the root of the temporary folder's file system, which contains everything.
    const auto resolve = [&](const std::string& text) { return text == "/" ? tmp.path().root_path() : tmp / text; };
    EXPECT_EQ(is_parent_or_same(resolve(GetParam().parent), resolve(GetParam().child)), GetParam().expected);
}

// A trailing slash changes nothing, and "ab" is not inside "a" despite the shared prefix. ".." and
// "." are resolved before comparing, and a link is followed on either side.
INSTANTIATE_TEST_SUITE_P(Table, IsParentOrSame,
                         ::testing::Values(ContainmentCase{"a", "a", true}, ContainmentCase{"a", "a/", true},
                                           ContainmentCase{"a/", "a", true}, ContainmentCase{"a", "a/sub", true},
                                           ContainmentCase{"a/sub", "a", false},
                                           ContainmentCase{"a", "a/not/yet/there", true},
                                           ContainmentCase{"a", "ab", false}, ContainmentCase{"ab", "a", false},
                                           ContainmentCase{"a", "a/sub/../../ab", false},
                                           ContainmentCase{"a/./sub/..", "a/sub", true},
                                           ContainmentCase{"link_to_a", "a/sub", true},
                                           ContainmentCase{"a", "link_to_a/sub", true},
                                           ContainmentCase{"/", "a", true}));

TEST(IsParentOrSameRelative, ResolvesRelativePathsAgainstTheWorkingFolder) {
    TempDir tmp;
    make_tree(tmp.path(), {{"a/sub/", ""}});
    const fs::path old = fs::current_path();
    fs::current_path(tmp / "a");
    // Both results are taken, and the working folder restored, before checking, so later tests run
    // in the original folder.
    const bool inside = is_parent_or_same(tmp / "a", "sub");
    const bool dot = is_parent_or_same(".", tmp / "a");
    fs::current_path(old);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(dot);
}

TEST(Sha1OfFile, DigestsWholeFileAcrossBlocks) {
    TempDir tmp;
    write_file(tmp / "abc", "abc");
    write_file(tmp / "empty", "");
    EXPECT_EQ(sha1_of_file(tmp / "abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The second argument is the block size; 1 reads one byte per block and must give the same
    // digest.
    EXPECT_EQ(sha1_of_file(tmp / "abc", 1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(sha1_of_file(tmp / "empty"), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

// The size given is the one read a moment before; a file that has changed size since must
// still be read to its real end, whatever size it has now.
TEST(Sha1OfFile, ASizeGivenBeforeNeverCutsOrStretchesTheRead) {
    TempDir tmp;
    write_file(tmp / "abc", "abc");
    const std::string abc = "a9993e364706816aba3e25717850c26c9cd0d89d";
    // The third argument is a size read earlier. For sizes from 0 to 100, the digest is always
    // that of the real three bytes, with block sizes 2 and 3 ending the file mid-block and exactly
    // on a block.
    for (const std::uintmax_t size : {0u, 1u, 2u, 3u, 4u, 100u}) {
        EXPECT_EQ(sha1_of_file(tmp / "abc", SHA1_READ_BYTES, size), abc) << size;
        EXPECT_EQ(sha1_of_file(tmp / "abc", 2, size), abc) << size;
        EXPECT_EQ(sha1_of_file(tmp / "abc", 3, size), abc) << size;
    }
}

TEST(Sha1OfFile, RaisesForWhatCannotBeRead) {
    TempDir tmp;
    fs::create_directory(tmp / "folder");
    // Both a missing path and a folder raise filesystem_error rather than returning a digest.
    EXPECT_THROW(sha1_of_file(tmp / "missing"), fs::filesystem_error);
    EXPECT_THROW(sha1_of_file(tmp / "folder"), fs::filesystem_error);
}

TEST(HumanExc, ReportsKindAndMessageOnLinesOfTheirOwn) {
    std::string report;
    try {
        throw std::invalid_argument("bad thing");
    } catch (...) {
        // human_exc is called inside the catch block, and its report puts the kind and the message
        // each on a line ending in a newline.
        report = human_exc();
    }
    EXPECT_EQ(report, "std::invalid_argument\nbad thing\n");
}
