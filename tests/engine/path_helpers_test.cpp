/*
 * Table tests for two path helpers, run on real trees in a temporary folder. ensure_unique_path
 * keeps a free name and otherwise puts _N before the last suffix, counting up from 1 past taken
 * numbers; a folder in the way counts as taken. is_parent_or_same compares paths component by
 * component after resolving dots, trailing separators and symbolic links. It accepts a child that
 * does not exist yet and resolves relative paths against the working folder.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/path_helpers.h"
#include "tree_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using tamsel::testing::make_tree;
using tamsel::testing::TempDir;

struct UniquePathCase {
    std::string name;
    std::string target;
    std::map<std::string, std::string> taken;  // trailing "/" makes a folder
    // The name ensure_unique_path must return, relative to the temporary folder.
    std::string expected;
};

class EnsureUniquePath : public ::testing::TestWithParam<UniquePathCase> {};

TEST_P(EnsureUniquePath, PicksTheFirstFreeName) {
    TempDir tmp;
    make_tree(tmp.path(), GetParam().taken);
    EXPECT_EQ(ensure_unique_path(tmp / GetParam().target), tmp / GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnsureUniquePath,
    ::testing::Values(UniquePathCase{"FreeNameStays", "report.txt", {}, "report.txt"},
                      UniquePathCase{"TakenNameGetsOne", "report.txt", {{"report.txt", ""}}, "report_1.txt"},
                      UniquePathCase{"CountsPastTakenNumbers", "a.txt", {{"a.txt", ""}, {"a_1.txt", ""}}, "a_2.txt"},
                      UniquePathCase{"NumberedNameAloneIsNoClash", "a.txt", {{"a_1.txt", ""}}, "a.txt"},
                      UniquePathCase{"OnlyTheLastSuffixMoves", "data.tar.gz", {{"data.tar.gz", ""}}, "data.tar_1.gz"},
                      UniquePathCase{"LeadingDotIsNoSuffix", ".profile", {{".profile", ""}}, ".profile_1"},
                      UniquePathCase{"NoSuffix", "Makefile", {{"Makefile", ""}}, "Makefile_1"},
                      UniquePathCase{"TrailingDotIsNoSuffix", "name.", {{"name.", ""}}, "name._1"},
                      UniquePathCase{"FolderInTheWay", "sub/x.txt", {{"sub/x.txt/", ""}}, "sub/x_1.txt"}),
    [](const auto& info) { return info.param.name; });

struct ContainmentCase {
    std::string name;
    std::string parent;
    std::string child;
    bool expected;
};

class IsParentOrSame : public ::testing::TestWithParam<ContainmentCase> {};

TEST_P(IsParentOrSame, ComparesResolvedPathsComponentWise) {
    TempDir tmp;
    // a/sub gives nesting, and ab gives a name that shares a's text prefix.
    make_tree(tmp.path(), {{"a/sub/", ""}, {"ab/", ""}});
#ifdef _WIN32
    if (GetParam().parent.starts_with("link") || GetParam().child.starts_with("link")) {
        GTEST_SKIP() << "wine can't create symbolic links";
    }
#else
    fs::create_directory_symlink(tmp / "a", tmp / "link_to_a");
#endif
    // The table's "/" stands for the root of the temporary folder's path, which holds everything;
    // every other text is taken below the temporary folder.
    const auto resolve = [&](const std::string& text) { return text == "/" ? tmp.path().root_path() : tmp / text; };
    EXPECT_EQ(is_parent_or_same(resolve(GetParam().parent), resolve(GetParam().child)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, IsParentOrSame,
                         ::testing::Values(ContainmentCase{"Same", "a", "a", true},
                                           ContainmentCase{"ChildWithTrailingSeparator", "a", "a/", true},
                                           ContainmentCase{"ParentWithTrailingSeparator", "a/", "a", true},
                                           ContainmentCase{"Subfolder", "a", "a/sub", true},
                                           ContainmentCase{"ParentBelowChild", "a/sub", "a", false},
                                           ContainmentCase{"ChildNotYetThere", "a", "a/not/yet/there", true},
                                           ContainmentCase{"SharedPrefixOnly", "a", "ab", false},
                                           ContainmentCase{"LongerSibling", "ab", "a", false},
                                           ContainmentCase{"DotDotLeadsOut", "a", "a/sub/../../ab", false},
                                           ContainmentCase{"DotsInParent", "a/./sub/..", "a/sub", true},
                                           ContainmentCase{"LinkAsParent", "link_to_a", "a/sub", true},
                                           ContainmentCase{"LinkInChild", "a", "link_to_a/sub", true},
                                           ContainmentCase{"RootHoldsAll", "/", "a", true}),
                         [](const auto& info) { return info.param.name; });

TEST(IsParentOrSameRelative, ResolvesRelativePathsAgainstTheWorkingFolder) {
    TempDir tmp;
    make_tree(tmp.path(), {{"a/sub/", ""}});
    const fs::path old = fs::current_path();
    // Relative paths resolve against this working folder, so "sub" means tmp/a/sub and "." means
    // tmp/a.
    fs::current_path(tmp / "a");
    const bool inside = is_parent_or_same(tmp / "a", "sub");
    const bool dot = is_parent_or_same(".", tmp / "a");
    // Both results are taken before the working folder is restored, since the calls resolve
    // against it.
    fs::current_path(old);
    EXPECT_TRUE(inside);
    EXPECT_TRUE(dot);
}
