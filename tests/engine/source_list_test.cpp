/*
 * Checks the source list that records walked folders and files: folders are added and receive an
 * index, files are added under a folder index, and lookups by folder text and file name, and by
 * position in walk order, are verified.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/source_list.h"

namespace fs = std::filesystem;
using namespace tamsel;

namespace {

// Builds a SourceList::Text from the native form of a path made from s.
SourceList::Text text(const std::string& s) { return fs::path(s).native(); }

}  // namespace

// Enough files to make the set grow several times; every file must stay findable.
TEST(SourceList, FindsEveryFileByFolderAndNameAndNothingElse) {
    SourceList list;
    constexpr int FOLDERS = 40;
    constexpr int FILES_PER_FOLDER = 150;
    for (int f = 0; f < FOLDERS; ++f) {
        // Folder 0 is the root, given as empty text; file names run from n<f> to n<f+149>, so most
        // names recur in neighbouring folders.
        const std::size_t folder = list.add_folder(f == 0 ? SourceList::Text() : text("d" + std::to_string(f)));
        for (int i = 0; i < FILES_PER_FOLDER; ++i) list.add_file(folder, text("n" + std::to_string(i + f)));
    }
    ASSERT_EQ(list.size(), std::size_t{FOLDERS * FILES_PER_FOLDER});
    for (int f = 0; f < FOLDERS; ++f) {
        const auto folder = list.find_folder(f == 0 ? SourceList::Text() : text("d" + std::to_string(f)));
        ASSERT_TRUE(folder.has_value()) << f;
        for (int i = 0; i < FILES_PER_FOLDER; ++i) EXPECT_TRUE(list.contains(*folder, text("n" + std::to_string(i + f))));
        // The same name under another folder, and a name that is no file there.
        EXPECT_FALSE(list.contains(*folder, text("n" + std::to_string(f + FILES_PER_FOLDER))));
        // For f = 0 this is n-1, which no folder holds; otherwise it belongs only to folder f-1.
        EXPECT_FALSE(list.contains(*folder, text("n" + std::to_string(f - 1))));
    }
    EXPECT_FALSE(list.find_folder(text("d999")).has_value());
}

TEST(SourceList, KeepsWalkOrderAndJoinsWithThePlatformSeparator) {
    SourceList list;
    const std::size_t root = list.add_folder({});
    list.add_file(root, text("top.txt"));
    const std::size_t sub = list.add_folder((fs::path("a") / "b").native());
    list.add_file(sub, text("x"));
    list.add_file(sub, text("y"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.rel_of(0), text("top.txt"));
    EXPECT_EQ(list.rel_of(1), (fs::path("a") / "b" / "x").native());
    EXPECT_EQ(list.rel_of(2), (fs::path("a") / "b" / "y").native());
    EXPECT_EQ(list.folder_of(2), sub);
}
