/*
 * Tests that the two path entries take items dropped from the shell. Each test builds an HDROP by
 * hand and sends WM_DROPFILES straight to an entry, then checks the bound field and the entry's
 * text. A dropped folder is taken as it is. When the first item is a file, its folder is taken and
 * the items after it are ignored. A path that does not exist leaves the field unchanged.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "common/path_text.h"
#include "ui_win32/utf16.h"
#include "window_fixture.h"

namespace tamsel::testing {
namespace {

// An HDROP as the file manager hands one over: a DROPFILES header, then the wide paths, each
// ended, and one more end.
HDROP make_drop(const std::vector<std::filesystem::path>& paths) {
    // The paths are packed as one UTF-16 block: each path ends in a null, and one more null closes
    // the list.
    std::wstring list;
    for (const auto& path : paths) list += path.wstring() + L'\0';
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    // GHND gives movable, zero-filled memory, so the header's drop point and fNC stay zero.
    const HGLOBAL memory = GlobalAlloc(GHND, bytes);
    auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the offset of the path list from the start of the header. Here the list follows
    // the header directly.
    header->pFiles = sizeof(DROPFILES);
    // Marks the paths as UTF-16 rather than ANSI.
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

class PathDropTest : public WindowTest {
protected:
    void drop_on(const char* entry, const std::vector<std::filesystem::path>& paths) {
        SendMessageW(control(entry), WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop(paths)), 0);
    }
    TempDir work;
};

TEST_F(PathDropTest, EntriesTakeDroppedFolders) {
    // The test needs the app to report drop support before it drops anything.
    ASSERT_TRUE(app->dnd_available);
    // A name with Chinese characters and a space checks that wide paths survive the drop
    // unchanged.
    const std::filesystem::path source = work.path() / path_from_utf8("源 文件夹");
    std::filesystem::create_directories(source);
    std::filesystem::create_directories(work / "backup");
    drop_on("src_entry", {source});
    drop_on("dst_entry", {work / "backup"});
    EXPECT_EQ(app->src_var.get(), utf8_from_path(source));
    EXPECT_EQ(text_of(control("src_entry")), utf8_from_path(source));
    EXPECT_EQ(app->dst_var.get(), utf8_from_path(work / "backup"));
}

TEST_F(PathDropTest, AFileFirstGivesItsFolderAndNothingExistingChangesNothing) {
    make_tree(work / "docs", {{"报告.txt", "x"}});
    std::filesystem::create_directories(work / "other");
    // The file comes first, so its folder docs is taken, and the second item, other, is ignored.
    drop_on("src_entry", {work / "docs" / path_from_utf8("报告.txt"), work / "other"});
    EXPECT_EQ(app->src_var.get(), utf8_from_path(work / "docs"));

    // A missing path leaves the field at docs.
    drop_on("src_entry", {work / "missing"});
    EXPECT_EQ(app->src_var.get(), utf8_from_path(work / "docs"));
}

}  // namespace
}  // namespace tamsel::testing
