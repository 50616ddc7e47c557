/*
 * Table-driven checks of the FAT helpers: each parameterized suite pairs its inputs with the
 * expected result and names each case in the output from its name field.
 */
#include <gtest/gtest.h>

#include "fat_rules.h"

using namespace tamsel::fuse_layer;

// given is seconds and nanoseconds; stored is the expected tv_sec, with tv_nsec always expected to
// be zero.
struct MtimeCase {
    std::string name;
    struct timespec given;
    time_t stored;
};

class FatMtime : public ::testing::TestWithParam<MtimeCase> {};

TEST_P(FatMtime, RoundsUpToTheNextEvenWholeSecond) {
    const struct timespec stored = fat_mtime(GetParam().given);
    EXPECT_EQ(stored.tv_sec, GetParam().stored);
    EXPECT_EQ(stored.tv_nsec, 0);
}

// The pre-1970 rows hold because tv_nsec stays non-negative: -1.5 s is {-2, 500000000}, which
// rounds up to -1 and then to the even 0.
INSTANTIATE_TEST_SUITE_P(
    Table, FatMtime,
    ::testing::Values(MtimeCase{"EvenWholeStays", {1000, 0}, 1000},
                      MtimeCase{"OddWholeGoesUp", {1001, 0}, 1002},
                      MtimeCase{"OddWithFractionGoesUp", {1001, 500'000'000}, 1002},
                      MtimeCase{"EvenWithOneNanosecondGoesUpTwo", {1000, 1}, 1002},
                      MtimeCase{"EpochStays", {0, 0}, 0},
                      MtimeCase{"BeforeEpochWithFraction", {-2, 500'000'000}, 0},  // -1.5 s
                      MtimeCase{"BeforeEpochOddWhole", {-3, 0}, -2}),
    [](const auto& info) { return info.param.name; });

// name labels the case; file_name is what fat_name_allowed sees.
struct NameCase {
    std::string name;
    std::string file_name;
    bool allowed;
};

class FatName : public ::testing::TestWithParam<NameCase> {};

TEST_P(FatName, RefusesWhatFatCantHold) { EXPECT_EQ(fat_name_allowed(GetParam().file_name), GetParam().allowed); }

// Commas, semicolons, brackets, a leading dot and non-ASCII names are accepted; only the listed
// characters, control bytes and a trailing dot or space are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, FatName,
    ::testing::Values(NameCase{"Plain", "report 2026.txt", true}, NameCase{"LeadingDot", ".tamsel-partial-1.tmp", true},
                      NameCase{"CommaAndSemicolon", "a,b;c=d+[e]", true}, NameCase{"Chinese", "报告.txt", true},
                      NameCase{"Backslash", "a\\b", false}, NameCase{"Colon", "a:b", false},
                      NameCase{"Star", "a*", false}, NameCase{"Question", "a?", false},
                      NameCase{"Quote", "a\"b", false}, NameCase{"Less", "a<b", false},
                      NameCase{"Greater", "a>b", false}, NameCase{"Bar", "a|b", false},
                      NameCase{"Tab", "a\tb", false}, NameCase{"Escape", "a\x1b", false},
                      NameCase{"TrailingDot", "name.", false}, NameCase{"TrailingSpace", "name ", false}),
    [](const auto& info) { return info.param.name; });

// Writes are cut to the bytes left before FAT_MAX_FILE_BYTES, and a write starting there or beyond
// gets nothing.
TEST(FatWriteFits, StopsAtFourGibibytesLessOne) {
    EXPECT_EQ(fat_write_fits(0, 4096), 4096u);
    // Five bytes remain below the limit, so a 4096-byte write is shortened to 5.
    EXPECT_EQ(fat_write_fits(FAT_MAX_FILE_BYTES - 5, 4096), 5u);
    EXPECT_EQ(fat_write_fits(FAT_MAX_FILE_BYTES - 1, 1), 1u);
    EXPECT_EQ(fat_write_fits(FAT_MAX_FILE_BYTES, 1), std::nullopt);
    EXPECT_EQ(fat_write_fits(FAT_MAX_FILE_BYTES + 4096, 1), std::nullopt);
}

// same says whether a and b must fold to identical bytes.
struct FoldCase {
    std::string name;
    std::string a;
    std::string b;
    bool same;
};

class FoldedName : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldedName, MatchesNamesThatDifferOnlyInCase) {
    EXPECT_EQ(folded_name(GetParam().a) == folded_name(GetParam().b), GetParam().same);
}

// Final sigma and sigma fold to the same letter, as the Kelvin sign does with k; ß stays one
// letter under simple folding; invalid bytes are compared as they stand, so the bytes FE and FF
// stay apart.
INSTANTIATE_TEST_SUITE_P(
    Table, FoldedName,
    ::testing::Values(FoldCase{"Ascii", "ABC.txt", "abc.TXT", true},
                      FoldCase{"AsciiOtherLetter", "abc", "abd", false},
                      FoldCase{"Latin1", "ÄÖÜ.txt", "äöü.txt", true},
                      FoldCase{"Greek", "ΣΟΦΙΑ", "σοφια", true},
                      FoldCase{"GreekFinalSigma", "ΟΔΟΣ", "οδος", true},
                      FoldCase{"Cyrillic", "ПРИВЕТ", "привет", true},
                      FoldCase{"KelvinSign", "\u212A", "k", true},
                      // Simple folding maps one character to one: ß is not "ss".
                      FoldCase{"SharpSIsNotDoubleS", "straße", "STRASSE", false},
                      FoldCase{"ChineseUnchanged", "报告", "报告", true},
                      FoldCase{"InvalidBytesKept", "a\xff", "A\xff", true},
                      FoldCase{"InvalidBytesDiffer", "a\xfe", "a\xff", false}),
    [](const auto& info) { return info.param.name; });
