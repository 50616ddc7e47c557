/*
 * Checks, over a table of cases, that parsing the mode and compare texts picks a backup mode and
 * change test, falls back on unknown text, and keeps both texts unchanged.
 */
#include <gtest/gtest.h>

#include "engine/run_options.h"

using namespace tamsel;

// One row: a test name, the two input texts, and the values expected from them.
struct OptionsCase {
    std::string name;
    std::string mode_text;
    std::string compare_text;
    BackupMode mode;
    ChangeTest change_test;
};

class RunOptionsParse : public ::testing::TestWithParam<OptionsCase> {};

// Any text but "mirror" backs up new files only, any but "hash" compares times; the texts
// travel on unchanged for the statistics.
TEST_P(RunOptionsParse, ReadsTheTextsOnceAndKeepsThemAsGiven) {
    const OptionsCase& c = GetParam();
    const RunOptions options = parse_run_options(c.mode_text, c.compare_text);
    EXPECT_EQ(options.mode, c.mode);
    EXPECT_EQ(options.change_test, c.change_test);
    EXPECT_EQ(options.mode_text, c.mode_text);
    EXPECT_EQ(options.compare_text, c.compare_text);
}

// Matching is exact: "Mirror" with a capital is unknown and gives NewOnly, and empty texts give
// both fallbacks.
INSTANTIATE_TEST_SUITE_P(
    Table, RunOptionsParse,
    ::testing::Values(OptionsCase{"MirrorTime", "mirror", "mtime", BackupMode::Mirror, ChangeTest::Mtime},
                      OptionsCase{"NewOnlyHash", "new_only", "hash", BackupMode::NewOnly, ChangeTest::Hash},
                      OptionsCase{"UnknownModeIsNewOnly", "Mirror", "hash", BackupMode::NewOnly, ChangeTest::Hash},
                      OptionsCase{"UnknownTestIsTime", "mirror", "size", BackupMode::Mirror, ChangeTest::Mtime},
                      OptionsCase{"EmptyTexts", "", "", BackupMode::NewOnly, ChangeTest::Mtime}),
    [](const auto& info) { return info.param.name; });
