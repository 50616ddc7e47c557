// Restoring a backup made on Linux onto Windows: names Windows refuses are reported, never
// written (a ":" would make an alternate data stream of another file), and paths match in
// any letter case.
#include <gtest/gtest.h>

#include "archive/index_builder.h"
#include "archive/restore.h"
#include "archive/restore_names.h"
#include "backup_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;

namespace {

// Device names are refused in any letter case and also with an extension ("con.txt"). A longer
// word ("CONSOLE") or a device-like name ending in 0 ("com0") is allowed. A trailing dot or space,
// ":" and "?" are refused, while non-ASCII letters and inner spaces pass.
TEST(WindowsNames, DeviceNamesAndForbiddenCharactersAreRefused) {
    EXPECT_TRUE(names_ignore_case());
    for (const char* name : {"CON", "con.txt", "Lpt1", "a:b", "x.", "end ", "q?"}) EXPECT_TRUE(name_refused_here(name)) << name;
    for (const char* name : {"CONSOLE", "com0", "报告.txt", "a b"}) EXPECT_FALSE(name_refused_here(name)) << name;
}

TEST(WindowsIndex, FindsPathsInAnyLetterCase) {
    VersionIndexBuilder builder;
    builder.add_copy(Area::mirror, {}, "Docs/Report.txt", 1, 0);
    const VersionIndex index = builder.finish();
    // The lookup spelling differs from the stored one only in case. The found entry keeps the
    // stored spelling, and its parent folder is matched case-insensitively as well.
    ASSERT_NE(index.find("docs/REPORT.TXT"), nullptr);
    EXPECT_EQ(index.find("docs/REPORT.TXT")->first, "Docs/Report.txt");
    EXPECT_TRUE(index.is_folder("DOCS"));
}

using WindowsRestore = BackupRootTest;

TEST_F(WindowsRestore, ANameWindowsRefusesIsReportedAndNothingIsWritten) {
    write_copies({{"mirror/ok.txt", "ok", "2024-05-01 09:00:00"}});
    const Version copy{"mirror/ok.txt", Area::mirror, 2, 0, std::nullopt, std::nullopt, false};
    // All three items point at the one copy. Failures come back in request order, each naming the
    // refused last component and the full requested path, and only ok.txt reaches the target.
    const RestoreResult result = restore_items(restore_request(), {{"sub/a:b.txt", &copy}, {"sub/CON", &copy}, {"ok.txt", &copy}});
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].reason, "这个系统不能使用名称“a:b.txt”，未恢复：sub/a:b.txt");
    EXPECT_EQ(result.failures[1].reason, "这个系统不能使用名称“CON”，未恢复：sub/CON");
    EXPECT_EQ(read_tree(target_), (std::map<std::string, std::string>{{"ok.txt", "ok"}}));
}

}  // namespace
