#include <gtest/gtest.h>

#include <vector>

#include "engine/walk_files.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

struct Walked {
    std::vector<fs::path> paths;
    std::vector<std::string> rels;
};

Walked walk(const fs::path& root) {
    Walked walked;
    walk_files(root, [&](const fs::path& path, const fs::path& rel) {
        walked.paths.push_back(path);
        walked.rels.push_back(rel.generic_string());
    });
    return walked;
}

// The names in one folder as the file system lists them.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(WalkFiles, FilesOfAFolderComeFirstThenEachSubfolderInListingOrder) {
    TempDir tmp;
    make_tree(tmp / "r", {{"f1", ""}, {"f2", ""}, {"f3", ""}, {"s1/x", ""}, {"s1/deep/y", ""}, {"s2/z", ""},
                          {"s3/w", ""}});
    std::vector<std::string> expected;
    std::vector<std::string> subfolders;
    for (const std::string& name : listing(tmp / "r")) {
        if (name.starts_with('f')) {
            expected.push_back(name);
        } else {
            subfolders.push_back(name);
        }
    }
    const std::map<std::string, std::vector<std::string>> below = {
        {"s1", {"s1/x", "s1/deep/y"}}, {"s2", {"s2/z"}}, {"s3", {"s3/w"}}};
    for (const std::string& sub : subfolders) {
        expected.insert(expected.end(), below.at(sub).begin(), below.at(sub).end());
    }
    EXPECT_EQ(walk(tmp / "r").rels, expected);
}

TEST(WalkFiles, PathsBeginWithTheRootAsGiven) {
    TempDir tmp;
    make_tree(tmp / "r", {{"sub/file", ""}});
    const fs::path root = tmp.path() / "r" / ".." / "r";
    EXPECT_EQ(walk(root).paths, std::vector<fs::path>{root / "sub" / "file"});
}

#ifndef _WIN32  // wine can't create symbolic links
TEST(WalkFiles, LinksToFilesCountButLinksToFoldersAreNotEntered) {
    TempDir tmp;
    make_tree(tmp / "r", {{"real/file", ""}});
    fs::create_directory_symlink(tmp / "r" / "real", tmp / "r" / "folder_link");
    fs::create_symlink(tmp / "r" / "real" / "file", tmp / "r" / "file_link");
    fs::create_symlink(tmp / "nowhere", tmp / "r" / "broken_link");
    const std::vector<std::string> rels = walk(tmp / "r").rels;
    EXPECT_EQ(std::set<std::string>(rels.begin(), rels.end()),
              (std::set<std::string>{"file_link", "broken_link", "real/file"}));
}
#endif

TEST(WalkFiles, ProducesNothingWithoutFiles) {
    TempDir tmp;
    make_tree(tmp / "empty_tree", {{"a/b/", ""}, {"c/", ""}});
    write_file(tmp / "plain_file", "x");
    EXPECT_TRUE(walk(tmp / "empty_tree").paths.empty());
    EXPECT_TRUE(walk(tmp / "missing").paths.empty());
    EXPECT_TRUE(walk(tmp / "plain_file").paths.empty());
}

TEST(PruneEmptyFolders, RemovesOneLevelOfEmptyFoldersPerCall) {
    TempDir tmp;
    make_tree(tmp / "m", {{"keep/file", "x"}, {"a/b/c/", ""}, {"lone/", ""}});
    prune_empty_folders(tmp / "m");
    EXPECT_TRUE(fs::exists(tmp / "m/a/b"));
    EXPECT_FALSE(fs::exists(tmp / "m/a/b/c"));
    EXPECT_FALSE(fs::exists(tmp / "m/lone"));
    prune_empty_folders(tmp / "m");
    EXPECT_TRUE(fs::exists(tmp / "m/a"));
    EXPECT_FALSE(fs::exists(tmp / "m/a/b"));
    prune_empty_folders(tmp / "m");
    EXPECT_FALSE(fs::exists(tmp / "m/a"));
    EXPECT_TRUE(fs::exists(tmp / "m/keep/file"));
}

TEST(PruneEmptyFolders, RemovesTheRootWhenItWasListedEmpty) {
    TempDir tmp;
    fs::create_directory(tmp / "m");
    prune_empty_folders(tmp / "m");
    EXPECT_FALSE(fs::exists(tmp / "m"));
}
