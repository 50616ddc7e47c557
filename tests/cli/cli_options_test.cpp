/*
 * Tests for parse_cli_arguments. They cover the defaults of a plain backup run, option values
 * given either as a separate argument or after "=", and the versions, restore, prune and history
 * commands picked by the first argument. A parameterized table checks that each malformed command
 * line throws ValueError with one exact, user-facing message.
 */
#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "common/value_error.h"

using namespace tamsel;
using namespace tamsel::cli;
using Args = std::vector<std::string>;

// "--src=/a=b" shows that only the first "=" splits name from value, so the value keeps its own
// "=". An absent --log-file leaves the optional empty rather than holding an empty path.
TEST(ParseCliArguments, AppliesDefaultsAndReadsBothValueForms) {
    const CliCommand plain = parse_cli_arguments({"--src", "/a", "--dst", "/b"});
    EXPECT_EQ(plain.action, CliAction::run);
    EXPECT_EQ(plain.options.src, "/a");
    EXPECT_EQ(plain.options.dst, "/b");
    EXPECT_EQ(plain.options.mode, "mirror");
    EXPECT_EQ(plain.options.compare, "mtime");
    EXPECT_FALSE(plain.options.log_file);
    EXPECT_FALSE(plain.options.quiet);
    EXPECT_FALSE(plain.options.json);

    const CliCommand full = parse_cli_arguments({"--dst=/b", "--src=/a=b", "--mode", "new_only", "--compare=hash",
                                                 "--log-file", "run.log", "--quiet", "--json"});
    EXPECT_EQ(full.options.src, "/a=b");
    EXPECT_EQ(full.options.mode, "new_only");
    EXPECT_EQ(full.options.compare, "hash");
    EXPECT_EQ(full.options.log_file, "run.log");
    EXPECT_TRUE(full.options.quiet);
    EXPECT_TRUE(full.options.json);
}

// The file path is positional and may come before the options. The action field decides which of
// the per-command members (versions, restore, prune) is filled.
TEST(ParseCliArguments, ReadsTheVersionsAndRestoreCommands) {
    const CliCommand versions = parse_cli_arguments({"versions", "a/b.txt", "--dst", "/b", "--json"});
    EXPECT_EQ(versions.action, CliAction::versions);
    EXPECT_EQ(versions.versions.dst, "/b");
    EXPECT_EQ(versions.versions.path, "a/b.txt");
    EXPECT_TRUE(versions.versions.json);

    const CliCommand restore =
        parse_cli_arguments({"restore", "--dst=/b", "--to", "/t", "--as-of", "2024-05-01 10:00", "--path", "a"});
    EXPECT_EQ(restore.action, CliAction::restore);
    EXPECT_EQ(restore.restore.dst, "/b");
    EXPECT_EQ(restore.restore.to, "/t");
    EXPECT_EQ(restore.restore.as_of, "2024-05-01 10:00");
    EXPECT_EQ(restore.restore.path, "a");
    EXPECT_FALSE(restore.restore.json);
    // Without --as-of the optional stays empty, which restore treats as the latest state.
    EXPECT_FALSE(parse_cli_arguments({"restore", "--dst", "/b", "--to", "/t"}).restore.as_of);
}

// Size suffixes count in powers of 1024 and ignore letter case: "2GiB" is 2 << 30 = 2147483648
// bytes and "512m" is 512 << 20 = 536870912. max_jobs is 0 when --jobs is absent, while an
// explicit 64 is accepted as the upper bound.
TEST(ParseCliArguments, ReadsCleanupRulesOnARunAndOnPrune) {
    const CliCommand run = parse_cli_arguments({"--src", "/a", "--dst", "/b", "--keep-days", "30", "--keep-versions=0",
                                                "--max-archive-size", "2GiB", "--reserve", "512m"});
    EXPECT_EQ(run.options.rules, (archive::CleanupRules{30, 0, 2LL << 30}));
    EXPECT_EQ(run.options.reserve_bytes, 512LL << 20);
    EXPECT_EQ(run.options.max_jobs, 0);
    EXPECT_EQ(parse_cli_arguments({"--src", "/a", "--dst", "/b", "--jobs", "64"}).options.max_jobs, 64);

    const CliCommand prune = parse_cli_arguments({"prune", "--dst", "/b", "--keep-days=7", "--dry-run",
                                                  "--allow-mass-cleanup", "--json"});
    EXPECT_EQ(prune.action, CliAction::prune);
    EXPECT_EQ(prune.prune.dst, "/b");
    // Prune fills in defaults for whatever it is not given: keep-versions 1 and no size limit (0).
    EXPECT_EQ(prune.prune.rules, (archive::CleanupRules{7, 1, 0}));
    EXPECT_TRUE(prune.prune.dry_run);
    EXPECT_TRUE(prune.prune.allow_mass_cleanup);
    EXPECT_TRUE(prune.prune.json);
}

// "--bogus" alone would be a usage error, but --help is still honored, so help is chosen before
// any option is rejected.
TEST(ParseCliArguments, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(parse_cli_arguments({"--bogus", "--help"}).action, CliAction::help);
    EXPECT_EQ(parse_cli_arguments({"-h"}).action, CliAction::help);
    EXPECT_EQ(parse_cli_arguments({"--version"}).action, CliAction::version);
}

// name becomes the suffix of each generated test name through the lambda at the end of the
// instantiation.
struct UsageErrorCase {
    std::string name;
    Args args;
    std::string message;
};

class ParseCliUsageError : public ::testing::TestWithParam<UsageErrorCase> {};

// FAIL covers a command line that parses without throwing. An exception of another type is not
// caught here and fails the test on its own.
TEST_P(ParseCliUsageError, RefusesWithAFinishedMessage) {
    try {
        parse_cli_arguments(GetParam().args);
        FAIL() << "accepted";
    } catch (const ValueError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// An empty --src counts as missing. A bare word is refused for a run and for restore, yet versions
// takes exactly one. --reserve exists only for a run, not for prune. --jobs must be 1..64 and
// --limit must be positive.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseCliUsageError,
    ::testing::Values(UsageErrorCase{"NoArguments", {}, "缺少 --src"},
                      UsageErrorCase{"NoDst", {"--src", "/a"}, "缺少 --dst"},
                      UsageErrorCase{"NoSrc", {"--dst", "/b"}, "缺少 --src"},
                      UsageErrorCase{"EmptySrc", {"--src", "", "--dst", "/b"}, "缺少 --src"},
                      UsageErrorCase{"DstWithoutValue", {"--src", "/a", "--dst"}, "--dst 缺少取值"},
                      UsageErrorCase{"UnknownOption", {"--src", "/a", "--dst", "/b", "--fast"}, "未知选项：--fast"},
                      UsageErrorCase{"BarePaths", {"/a", "/b"}, "未知选项：/a"},
                      UsageErrorCase{"UnknownMode", {"--src", "/a", "--dst", "/b", "--mode", "copy"},
                                     "--mode 的取值只能是 mirror 或 new_only，收到：copy"},
                      UsageErrorCase{"UnknownCompare", {"--src", "/a", "--dst", "/b", "--compare=size"},
                                     "--compare 的取值只能是 mtime 或 hash，收到：size"},
                      UsageErrorCase{"EmptyLogFile", {"--src", "/a", "--dst", "/b", "--log-file="},
                                     "--log-file 需要一个文件路径"},
                      UsageErrorCase{"VersionsWithoutPath", {"versions", "--dst", "/b"}, "缺少要查看的文件路径"},
                      UsageErrorCase{"VersionsTwoPaths", {"versions", "--dst", "/b", "a", "b"}, "多余的参数：b"},
                      UsageErrorCase{"VersionsBackupOption", {"versions", "--dst", "/b", "a", "--src", "/a"},
                                     "未知选项：--src"},
                      UsageErrorCase{"RestoreWithoutTo", {"restore", "--dst", "/b"}, "缺少 --to"},
                      UsageErrorCase{"RestoreWithoutDst", {"restore", "--to", "/t"}, "缺少 --dst"},
                      UsageErrorCase{"RestoreBarePath", {"restore", "--dst", "/b", "--to", "/t", "a"}, "未知选项：a"},
                      UsageErrorCase{"RestoreEmptyPath", {"restore", "--dst", "/b", "--to", "/t", "--path="},
                                     "--path 需要一个相对路径"},
                      UsageErrorCase{"PruneWithoutDst", {"prune", "--keep-days", "3"}, "缺少 --dst"},
                      UsageErrorCase{"PruneNegativeDays", {"prune", "--dst", "/b", "--keep-days", "-3"},
                                     "--keep-days 需要一个不小于 0 的整数，收到：-3"},
                      UsageErrorCase{"PruneReserve", {"prune", "--dst", "/b", "--reserve", "1G"}, "未知选项：--reserve"},
                      UsageErrorCase{"FractionalSize", {"--src", "/a", "--dst", "/b", "--reserve", "1.5G"},
                                     "--reserve 需要一个整数大小，可带 K、M、G、T（按 1024 计），收到：1.5G"},
                      UsageErrorCase{"HistoryWithoutDst", {"history", "--json"}, "缺少 --dst"},
                      UsageErrorCase{"HistoryZeroLimit", {"history", "--dst", "/b", "--limit", "0"},
                                     "--limit 需要一个正整数，收到：0"},
                      UsageErrorCase{"HistoryWordLimit", {"history", "--dst", "/b", "--limit=ten"},
                                     "--limit 需要一个正整数，收到：ten"},
                      UsageErrorCase{"ZeroJobs", {"--src", "/a", "--dst", "/b", "--jobs", "0"},
                                     "--jobs 需要一个不大于 64 的正整数，收到：0"},
                      UsageErrorCase{"TooManyJobs", {"--src", "/a", "--dst", "/b", "--jobs=65"},
                                     "--jobs 需要一个不大于 64 的正整数，收到：65"}),
    [](const auto& info) { return info.param.name; });
