/*
 * Runs walk_file_names and ListedTree over real temporary trees. The walk tests cover the order
 * files are handed over in, the relative folder text, symbolic links, and empty, missing or file
 * roots. The prune tests check that prune removes only folders found empty at the listing, one
 * level per listing, and counts files reported gone through file_gone. The expected order is taken
 * from the file system's own listing, since directory order isn't fixed.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/walk_files.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

using Text = fs::path::string_type;

// Each file the walk hands over, as its "/"-separated path relative to the root.
std::vector<std::string> walk(const fs::path& root) {
    std::vector<std::string> rels;
    walk_file_names(root, [&](const Text& rel_folder, const Text& name) {
        // rel_path_text joins folder and name. generic_string turns the separators into "/", so
        // expectations are written the same on every platform.
        rels.push_back(fs::path(rel_path_text(rel_folder, name)).generic_string());
    });
    return rels;
}

// The names in one folder as the file system lists them.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

// One listing of `root`, then the prune, with nothing taken away in between.
void list_and_prune(const fs::path& root) {
    ListedTree tree;
    // An empty callback is enough, since prune works from what this one walk listed.
    tree.walk(root, [](const Text&, const Text&) {});
    tree.prune();
}

}  // namespace

TEST(WalkFiles, FilesOfAFolderComeFirstThenEachSubfolderInListingOrder) {
    TempDir tmp;
    make_tree(tmp / "r", {{"f1", ""}, {"f2", ""}, {"f3", ""}, {"s1/x", ""}, {"s1/deep/y", ""}, {"s2/z", ""},
                          {"s3/w", ""}});
    std::vector<std::string> expected;
    std::vector<std::string> subfolders;
    // In the root, names starting with 'f' are files and the rest are subfolders. The expected
    // order is the files in listing order, then each subfolder's files in listing order.
    for (const std::string& name : listing(tmp / "r")) {
        if (name.starts_with('f')) {
            expected.push_back(name);
        } else {
            subfolders.push_back(name);
        }
    }
    // Inside s1 the same rule holds: s1/x comes before s1/deep/y.
    const std::map<std::string, std::vector<std::string>> below = {
        {"s1", {"s1/x", "s1/deep/y"}}, {"s2", {"s2/z"}}, {"s3", {"s3/w"}}};
    for (const std::string& sub : subfolders) {
        expected.insert(expected.end(), below.at(sub).begin(), below.at(sub).end());
    }
    EXPECT_EQ(walk(tmp / "r"), expected);
}

// Callers key their records by the folder text and build paths from it, so its form matters.
TEST(WalkFiles, FoldersAreRelativeToTheRootJoinedByThePlatformSeparator) {
    TempDir tmp;
    make_tree(tmp / "r", {{"top", ""}, {"sub/deep/file", ""}});
    std::vector<std::pair<Text, Text>> seen;
    // A root written as "r/../r" still yields root-relative text: empty for "top", and "sub",
    // separator, "deep" for the deep file.
    walk_file_names(tmp.path() / "r" / ".." / "r",
                    [&](const Text& rel_folder, const Text& name) { seen.emplace_back(rel_folder, name); });
    const Text deep = fs::path("sub").native() + fs::path::preferred_separator + fs::path("deep").native();
    EXPECT_EQ(seen, (std::vector<std::pair<Text, Text>>{{Text(), fs::path("top").native()},
                                                         {deep, fs::path("file").native()}}));
}

#ifndef _WIN32  // wine can't create symbolic links
TEST(WalkFiles, LinksToFilesCountButLinksToFoldersAreNotEntered) {
    TempDir tmp;
    make_tree(tmp / "r", {{"real/file", ""}});
    fs::create_directory_symlink(tmp / "r" / "real", tmp / "r" / "folder_link");
    fs::create_symlink(tmp / "r" / "real" / "file", tmp / "r" / "file_link");
    fs::create_symlink(tmp / "nowhere", tmp / "r" / "broken_link");
    // folder_link isn't entered, so real/file appears once. file_link and even broken_link are
    // handed over as files.
    const std::vector<std::string> rels = walk(tmp / "r");
    EXPECT_EQ(std::set<std::string>(rels.begin(), rels.end()),
              (std::set<std::string>{"file_link", "broken_link", "real/file"}));
}
#endif

TEST(WalkFiles, ProducesNothingWithoutFiles) {
    TempDir tmp;
    make_tree(tmp / "empty_tree", {{"a/b/", ""}, {"c/", ""}});
    write_file(tmp / "plain_file", "x");
    // Empty folders, a missing root and a plain file as root all give an empty result.
    EXPECT_TRUE(walk(tmp / "empty_tree").empty());
    EXPECT_TRUE(walk(tmp / "missing").empty());
    EXPECT_TRUE(walk(tmp / "plain_file").empty());
}

// Worked: the first prune removes c and lone, which were listed empty, but keeps b, which held c
// when listed. The second prune removes b and the third removes a, while keep/file stays.
TEST(ListedTreePrune, RemovesOneLevelOfEmptyFoldersPerListing) {
    TempDir tmp;
    make_tree(tmp / "m", {{"keep/file", "x"}, {"a/b/c/", ""}, {"lone/", ""}});
    list_and_prune(tmp / "m");
    EXPECT_TRUE(fs::exists(tmp / "m/a/b"));
    EXPECT_FALSE(fs::exists(tmp / "m/a/b/c"));
    EXPECT_FALSE(fs::exists(tmp / "m/lone"));
    list_and_prune(tmp / "m");
    EXPECT_TRUE(fs::exists(tmp / "m/a"));
    EXPECT_FALSE(fs::exists(tmp / "m/a/b"));
    list_and_prune(tmp / "m");
    EXPECT_FALSE(fs::exists(tmp / "m/a"));
    EXPECT_TRUE(fs::exists(tmp / "m/keep/file"));
}

TEST(ListedTreePrune, RemovesTheRootWhenItWasListedEmpty) {
    TempDir tmp;
    fs::create_directory(tmp / "m");
    list_and_prune(tmp / "m");
    EXPECT_FALSE(fs::exists(tmp / "m"));
}

TEST(ListedTreePrune, LeavesAMissingRootAndAFileAsRootAlone) {
    TempDir tmp;
    write_file(tmp / "plain_file", "x");
    EXPECT_NO_THROW(list_and_prune(tmp / "missing"));
    list_and_prune(tmp / "plain_file");
    EXPECT_EQ(read_file(tmp / "plain_file"), "x");
}

// A folder goes once every entry it was listed with is told gone; one file short, it stays.
TEST(ListedTreePrune, CountsTheFilesToldGoneSinceTheListing) {
    TempDir tmp;
    make_tree(tmp / "m", {{"emptied/a", ""}, {"emptied/b", ""}, {"half/c", ""}, {"half/d", ""}});
    ListedTree tree;
    tree.walk(tmp / "m", [](const Text&, const Text&) {});
    for (const char* rel : {"emptied/a", "emptied/b", "half/c"}) {
        fs::remove(tmp.path() / "m" / rel);
        // parent_path of "emptied/a" gives "emptied", the folder text in the form the walk
        // recorded it.
        tree.file_gone(fs::path(rel).parent_path().native());
    }
    tree.prune();
    EXPECT_FALSE(fs::exists(tmp / "m/emptied"));
    EXPECT_TRUE(fs::exists(tmp / "m/half/d"));
}
