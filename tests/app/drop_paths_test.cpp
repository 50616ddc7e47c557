/*
 * Checks how dropped text becomes a folder. The tests cover splitting a list of items wrapped in
 * braces or quotes, cleaning each item, and choosing the first item that exists, where a file
 * stands for its folder. They also check which form field a drop or a folder picker sets. DropTest
 * builds an app and a small tree under the temp home to drop from.
 */
#include "app_fixture.h"

#include "app/drop_paths.h"

namespace tamsel::testing {
namespace {

TEST(NormalizeDropPaths, SplitsAndCleansTheListSyntax) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"", {}},
        {"   ", {}},
        {"/a /b", {"/a", "/b"}},
        {"{/with blank/x} /b", {"/with blank/x", "/b"}},
        {"\"/quoted blank\" /c", {"/quoted blank", "/c"}},
        {"{/nested {brace}}", {"/nested {brace"}},  // cleaning strips the inner closing brace too
        {"{/unbalanced", {"/unbalanced"}},
        {"{/a}x /b", {"/a}x /b"}},  // a brace item must end at a blank; otherwise the whole text is one item
        {"{} {\"} /d", {"/d"}},
        {"{ {/x} }", {"/x"}},  // the inner braces only become exposed after trimming; they go too
        {"C:\\Users\\me", {"C:\\Users\\me"}},
        {"{ /a }", {"/a"}},
        {"\t/a\n/b\r\n", {"/a", "/b"}},
    };
    for (const auto& [raw, expected] : cases) EXPECT_EQ(_normalize_drop_paths(raw), expected) << raw;
}

TEST(CleanDropItems, KeepsBlanksExposedOnlyByRemovingWrappers) {
    // The wrapping braces are removed without trimming what they held, so the blanks inside
    // remain.
    EXPECT_EQ(clean_drop_items({"{ /a b }"}), std::vector<std::string>{" /a b "});
    // After trimming, the quotes wrap nothing, so that item is dropped.
    EXPECT_EQ(clean_drop_items({" \"\" ", "x"}), std::vector<std::string>{"x"});
}

class DropTest : public AppTest {
protected:
    void SetUp() override {
        make_app();
        make_tree(home_ / "drop", {{"folder/inner.txt", "1"}, {"file.txt", "2"}, {"with blank/f.txt", "3"}});
    }
    std::string p(const std::string& rel) { return (home_ / "drop" / rel).string(); }
    std::string drop_dir() { return (home_ / "drop").string(); }
};

// Items that do not exist are skipped, a trailing slash is removed, a file gives its folder, and
// an unclosed brace is still read.
TEST_F(DropTest, FirstExistingItemDecides) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {p("folder"), p("folder")},
        {p("folder") + "/", p("folder")},
        {p("file.txt"), drop_dir()},
        {p("file.txt") + " " + p("folder"), drop_dir()},
        {p("folder") + " " + p("file.txt"), p("folder")},
        {"{" + p("with blank") + "}", p("with blank")},
        {p("missing") + " " + p("folder"), p("folder")},
        {p("missing"), std::nullopt},
        {"{" + p("folder"), p("folder")},
    };
    for (const auto& [raw, expected] : cases) {
        EXPECT_EQ(app()._pick_dir_from_drop(raw), expected) << raw;
    }
}

TEST_F(DropTest, DropSetsOnlyTheTargetField) {
    app()._on_drop_path(p("folder"), app().dst_var, "备份根目录");
    EXPECT_EQ(app().dst_var.get(), p("folder"));
    EXPECT_EQ(app().src_var.get(), "");
    app().src_var.set("kept");
    // A drop that names nothing existing leaves the field as it was.
    app()._on_drop_path(p("nothing-here"), app().src_var, "源目录");
    EXPECT_EQ(app().src_var.get(), "kept");
}

TEST_F(DropTest, ReadyListsAreCleanedButNotSplit) {
    // A ready item is trimmed and unwrapped but never split at its blank. It names a file, so its
    // folder "with blank" is set.
    app().on_drop_items({" " + p("with blank/f.txt") + " "}, app().src_var, "源目录");
    EXPECT_EQ(app().src_var.get(), p("with blank"));
}

TEST_F(DropTest, FolderPickersUseTheirTitlesAndIgnoreCancel) {
    app().src_var.set("old");
    // An empty answer from the picker counts as a cancel, and the field keeps its value.
    rig_.shell.next_folder = "";
    app().choose_src();
    EXPECT_EQ(app().src_var.get(), "old");
    rig_.shell.next_folder = "/picked/root";
    app().choose_dst();
    EXPECT_EQ(app().dst_var.get(), "/picked/root");
    EXPECT_EQ(rig_.shell.folder_titles,
              (std::vector<std::string>{"选择源目录", "选择备份根目录（将自动创建 mirror / archive / logs 三个文件夹）"}));
}

TEST_F(DropTest, FolderPickersOpenWhereTheFieldPoints) {
    app().src_var.set(p("folder"));
    app().choose_src();
    app().dst_var.set(p("with blank") + "/not yet/made");
    app().choose_dst();
    app().src_var.set("");
    app().choose_src();
    // Each picker starts at the field's path or its nearest existing parent: "with blank/not
    // yet/made" starts at "with blank", and an empty field gives an empty start.
    EXPECT_EQ(rig_.shell.folder_starts, (std::vector<std::string>{p("folder"), p("with blank"), ""}));
}

}  // namespace
}  // namespace tamsel::testing
