#include <gtest/gtest.h>

#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel::testing;

// The prune reuses the deletion pass's listing of "mirror": what that pass took away must
// count, what it could not take away must not, and still only one level goes per run.
TEST_F(WorkerTest, PruneAfterTheDeletionPassSeesWhatThePassRemoved) {
    make_tree(src_, {{"keep/k", "k"}, {"gone/f", "f"}, {"stuck/s", "s"}, {"outer/inner/i", "i"}, {"outer/o", "o"}});
    run();
    fs::remove_all(src_ / "gone");
    fs::remove_all(src_ / "stuck");
    fs::remove_all(src_ / "outer");
    // A leftover of an interrupted copy is the only thing in its folder.
    write_file(dst_ / "mirror/leftover/.tamsel-partial-0123456789abcdef.tmp", "partial");
    // The archive place of "stuck/s" is a file, so that file can't be archived.
    write_file(dst_ / "archive/deleted" / RUN_DATE / "stuck", "in the way");

    const RunRecord second = run();

    EXPECT_EQ(second.stats()->deleted, 3);
    EXPECT_EQ(second.stats()->errors, 1);
    EXPECT_FALSE(fs::exists(dst_ / "mirror/gone"));
    EXPECT_FALSE(fs::exists(dst_ / "mirror/leftover"));
    EXPECT_TRUE(fs::exists(dst_ / "mirror/stuck/s"));
    // "outer" held "inner" when listed; "inner" goes now, "outer" on the next run.
    EXPECT_FALSE(fs::exists(dst_ / "mirror/outer/inner"));
    EXPECT_TRUE(fs::exists(dst_ / "mirror/outer"));

    run();
    EXPECT_FALSE(fs::exists(dst_ / "mirror/outer"));
    EXPECT_TRUE(fs::exists(dst_ / "mirror/keep/k"));
}
