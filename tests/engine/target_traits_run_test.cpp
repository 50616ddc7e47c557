#include <gtest/gtest.h>

#include "engine/target_name_rules.h"
#include "engine/target_traits.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::testing;

namespace {

using Texts = std::vector<std::string>;
using Tree = std::map<std::string, std::string>;

Texts lines_starting(const RunRecord& record, const std::string& prefix) {
    Texts found;
    for (const std::string& line : record.texts("log")) {
        if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
}

struct RoundingCase {
    std::string name;
    bool two_second_times;
    double copy_seconds;  // the backup copy's time as the target kept it
    std::int64_t updates;
};

class TwoSecondTimes : public WorkerTest, public ::testing::WithParamInterface<RoundingCase> {};

// A FAT target keeps an odd-second time as the next or previous even second: without the
// tolerance every such file would be archived again on every run.
TEST_P(TwoSecondTimes, ARoundedCopyIsUnchangedOnlyWhereTheTargetRounds) {
    const RoundingCase& c = GetParam();
    traits_ = TargetTraits{c.two_second_times, false, false, false};
    make_tree(src_, {{"a.txt", "alpha"}});
    set_mtime(src_ / "a.txt", 1'700'000'001.5);
    ASSERT_TRUE(run().finished());
    set_mtime(dst_ / "mirror/a.txt", c.copy_seconds);

    const RunRecord rerun = run();
    EXPECT_EQ(rerun.stats()->update, c.updates);
    EXPECT_EQ(rerun.stats()->skip, 1 - c.updates);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoSecondTimes,
                         ::testing::Values(RoundingCase{"RoundedUpOnFat", true, 1'700'000'002, 0},
                                           RoundingCase{"RoundedDownOnFat", true, 1'700'000'000, 0},
                                           RoundingCase{"ThreeSecondsOffOnFat", true, 1'700'000'004, 1},
                                           RoundingCase{"RoundedOnAPlainDisk", false, 1'700'000'002, 1}),
                         [](const auto& info) { return info.param.name; });

#ifndef _WIN32  // the source itself must keep names Windows can't: case-only twins, ":" and a trailing dot
// Names equal but for letter case can't both live on a target that ignores case: the first in
// code-point order is backed up, the other is named on every run and nothing is lost.
TEST_F(WorkerTest, CaseClashesOnACaseInsensitiveTargetAreNamedOnEveryRun) {
    traits_ = TargetTraits{false, true, false, false};
    make_tree(src_, {{"Read.txt", "upper"}, {"read.txt", "lower"}, {"Docs/a.txt", "A"}, {"docs/b.txt", "b"}});
    // The walk takes a folder's files before its subfolders.
    const Texts expected = {"⚠️ 出错：read.txt -> 备份盘不区分大小写，与 Read.txt 只差大小写，未备份",
                            "⚠️ 出错：" + shown("docs/b.txt") + " -> 备份盘不区分大小写，与 Docs 只差大小写，未备份"};
    for (int attempt = 0; attempt < 2; ++attempt) {
        const RunRecord record = run();
        EXPECT_TRUE(record.finished());
        EXPECT_EQ(lines_starting(record, "⚠️ 出错："), expected);
        EXPECT_EQ(record.stats()->errors, 2);
        EXPECT_EQ(record.stats()->total, 4);
        EXPECT_EQ(read_tree(dst_ / "mirror"), (Tree{{"Docs/a.txt", "A"}, {"Read.txt", "upper"}}));
        EXPECT_EQ(read_tree(dst_ / "archive"), Tree{});
    }
}

TEST_F(WorkerTest, NamesWindowsCantHoldAreRefusedBeforeCopying) {
    traits_ = TargetTraits{false, false, true, false};
    make_tree(src_, {{"ok.txt", "fine"}, {"a:b.txt", "colon"}, {"dir./c.txt", "dot"}});
    const RunRecord record = run();
    EXPECT_EQ(lines_starting(record, "⚠️ 出错："),
              (Texts{"⚠️ 出错：a:b.txt -> " + std::string(NAME_REFUSED_TEXT),
                     "⚠️ 出错：" + shown("dir./c.txt") + " -> " + std::string(NAME_REFUSED_TEXT)}));
    EXPECT_EQ(read_tree(dst_ / "mirror"), (Tree{{"ok.txt", "fine"}}));
    EXPECT_EQ(record.stats()->errors, 2);
}

#endif

// The default: a plain disk is probed, and the probe leaves nothing in the backup root.
TEST_F(WorkerTest, TheProbeLeavesNothingBehindAndRemovesALeftover) {
    make_tree(src_, {{"a.txt", "alpha"}});
    make_tree(dst_, {{".tamsel-probe-0123456789abcdef.tmp", ""}, {".tamsel-probe-notes.tmp", "mine"}});
    const RunRecord record = run();
    EXPECT_TRUE(record.finished());
    EXPECT_EQ(record.stats()->new_, 1);
    EXPECT_FALSE(fs::exists(dst_ / ".tamsel-probe-0123456789abcdef.tmp"));
    EXPECT_EQ(read_file(dst_ / ".tamsel-probe-notes.tmp"), "mine");
    std::size_t probes = 0;
    for (const auto& entry : fs::directory_iterator(dst_)) probes += is_probe_file_name(entry.path().filename());
    EXPECT_EQ(probes, 0u);
}

TEST(TargetProbe, TellsWhatTheTestDiskIs) {
    TempDir tmp;
    const TargetTraits traits = probe_target_traits(tmp.path());
#ifdef _WIN32
    // NTFS, or what wine makes of the disk below it: letter case ignored, times kept to the second.
    EXPECT_TRUE(traits.case_insensitive);
    EXPECT_TRUE(traits.windows_names);
    EXPECT_FALSE(traits.two_second_times);
    EXPECT_FALSE(traits.fat32);
#else
    EXPECT_EQ(traits, TargetTraits{});
#endif
}

// Only the exact form of a partial copy's name is the engine's own: a user's file that merely
// looks like one is backed up, and its backup copy is archived like any other.
TEST_F(WorkerTest, AUsersFileNamedLikeAPartialCopyIsBackedUpAndArchived) {
    make_tree(src_, {{".tamsel-partial-notes.tmp", "mine"}});
    EXPECT_EQ(run().stats()->new_, 1);
    fs::remove(src_ / ".tamsel-partial-notes.tmp");
    make_tree(src_, {{"other.txt", "x"}});
    EXPECT_EQ(run().stats()->deleted, 1);
    EXPECT_EQ(read_tree(dst_ / "archive/deleted"),
              (Tree{{std::string(RUN_DATE) + "/.tamsel-partial-notes.tmp", "mine"}}));
}

}  // namespace
