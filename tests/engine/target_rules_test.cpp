/*
 * Checks the engine's rules for backup targets against hand-made tables, without running a backup.
 * The rules covered are: which names a Windows file system refuses, which error codes map to
 * refusal texts, and when a copy's time still counts as unchanged. It also covers how file system
 * names and type numbers map to traits, which names are the engine's own probe files, and which
 * case-only clashes leave files out. The last tests check how often file progress is reported.
 * Each test feeds one free function or small class. The case-clash tests first build a SourceList
 * from (folder, file) pairs.
 */
#include <gtest/gtest.h>

#include "common/path_text.h"
#include "engine/case_clashes.h"
#include "engine/compare_changed.h"
#include "engine/file_bytes_throttle.h"
#include "engine/file_system_names.h"
#include "engine/fixed_name_form.h"
#include "engine/target_name_rules.h"
#include "engine/target_traits.h"

namespace fs = std::filesystem;
using namespace tamsel;

namespace {

// One table row: name becomes the gtest case name, component is the single path component checked,
// and refused is the expected answer.
struct NameCase {
    std::string name;
    std::string component;
    bool refused;
};

class WindowsNameRules : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowsNameRules, RefusesWhatWindowsCantHold) {
    EXPECT_EQ(windows_refuses_name(GetParam().component), GetParam().refused) << GetParam().component;
}

// The two length rows pin the limit at 255: 255 letters pass and 256 are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsNameRules,
    ::testing::Values(NameCase{"Plain", "report.txt", false}, NameCase{"Chinese", "报告（终稿）.docx", false},
                      NameCase{"Colon", "a:b.txt", true}, NameCase{"Backslash", "a\\b", true},
                      NameCase{"Question", "why?.txt", true}, NameCase{"Pipe", "a|b", true},
                      NameCase{"Quote", "say\"hi\"", true}, NameCase{"ControlCharacter", "tab\there", true},
                      NameCase{"TrailingDot", "notes.", true}, NameCase{"TrailingBlank", "notes ", true},
                      NameCase{"LeadingDotIsFine", ".hidden", false},
                      NameCase{"LongestAllowed", std::string(255, 'a'), false},
                      NameCase{"OneTooLong", std::string(256, 'a'), true},
                      // 128 emoji are 256 UTF-16 units though only 128 code points.
                      NameCase{"UnitsNotCodePoints", [] {
                                   std::string s;
                                   for (int i = 0; i < 128; ++i) s += "😀";
                                   return s;
                               }(),
                               true},
                      NameCase{"NotUtf8", std::string("bad\xff"), true}),
    [](const auto& info) { return info.param.name; });

// A path is refused when any one component is refused; here only the middle one, "bad:folder", is,
// and that is enough.
TEST(WindowsNameRules, APathIsRefusedForAnyOfItsComponents) {
    EXPECT_TRUE(windows_refuses_path(fs::path("ok") / "bad:folder" / "file.txt"));
    EXPECT_FALSE(windows_refuses_path(fs::path("ok") / "fine" / "file.txt"));
}

// Only the three name errors and file_too_large map to texts; every other code, such as no space
// or permission denied, gives nullptr.
TEST(TargetRefusal, NamesAndSizesMapToTheirTextsAndNothingElseDoes) {
    EXPECT_STREQ(text_of_target_refusal(std::make_error_code(std::errc::invalid_argument)), NAME_REFUSED_TEXT);
    EXPECT_STREQ(text_of_target_refusal(std::make_error_code(std::errc::filename_too_long)), NAME_REFUSED_TEXT);
    EXPECT_STREQ(text_of_target_refusal(std::make_error_code(std::errc::illegal_byte_sequence)), NAME_REFUSED_TEXT);
    EXPECT_STREQ(text_of_target_refusal(std::make_error_code(std::errc::file_too_large)), FAT32_SIZE_TEXT);
    EXPECT_EQ(text_of_target_refusal(std::make_error_code(std::errc::no_space_on_device)), nullptr);
    EXPECT_EQ(text_of_target_refusal(std::make_error_code(std::errc::permission_denied)), nullptr);
}

// The seconds of the source and its copy; the test gives both a size of 10, so only the time
// varies.
struct StampCase {
    std::string name;
    std::int64_t source_seconds;
    std::int64_t copy_seconds;
    bool two_second_times;
    bool match;
};

class StampsMatch : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampsMatch, ToleratesTwoSecondsOnlyWhereTheTargetKeepsTwoSecondSteps) {
    const StampCase& c = GetParam();
    EXPECT_EQ(stamps_match({c.source_seconds, 10}, {c.copy_seconds, 10}, c.two_second_times), c.match);
}

// Worked: with two-second times, 101 against 100, 102 or 103 (up to 2 apart) matches, 101 against
// 104 doesn't, and 104 against 101 shows the tolerance works both ways. Without it, 101 against
// 102 already fails.
INSTANTIATE_TEST_SUITE_P(Table, StampsMatch,
                         ::testing::Values(StampCase{"ExactEverywhere", 101, 101, false, true},
                                           StampCase{"OneApartOnDisk", 101, 102, false, false},
                                           StampCase{"RoundedUpOnFat", 101, 102, true, true},
                                           StampCase{"RoundedDownOnFat", 101, 100, true, true},
                                           StampCase{"TwoApartOnFat", 101, 103, true, true},
                                           StampCase{"ThreeApartOnFat", 101, 104, true, false},
                                           StampCase{"ThreeEarlierOnFat", 104, 101, true, false}),
                         [](const auto& info) { return info.param.name; });

TEST(StampsMatch, SizesMustBeEqualOnFatToo) {
    EXPECT_FALSE(stamps_match({100, 10}, {100, 11}, true));
}

// The FAT and Windows traits differ only in the last field, which is set for FAT and FAT32. exFAT,
// NTFS and a mount line naming ntfs-3g get only the Windows name rules. ext4 and a mount line for
// another fuse file system get default traits.
TEST(FileSystemNames, NamesAndTypeNumbersGiveTheirTraits) {
    const TargetTraits fat{false, false, true, true};
    const TargetTraits windows{false, false, true, false};
    EXPECT_EQ(traits_of_file_system_name("FAT32"), fat);
    EXPECT_EQ(traits_of_file_system_name("FAT"), fat);
    EXPECT_EQ(traits_of_file_system_name("exFAT"), windows);
    EXPECT_EQ(traits_of_file_system_name("NTFS"), windows);
    EXPECT_EQ(traits_of_file_system_name("fuseblk /dev/loop0 rw,user_id=0 (ntfs-3g)"), windows);
    EXPECT_EQ(traits_of_file_system_name("fuse.tamsel_test_fs tamsel_test_fs rw"), TargetTraits{});
    EXPECT_EQ(traits_of_file_system_name("ext4"), TargetTraits{});
    EXPECT_EQ(traits_of_file_system_magic(0x4d44), fat);
    EXPECT_EQ(traits_of_file_system_magic(0x2011BAB0), windows);
    EXPECT_EQ(traits_of_file_system_magic(0xEF53), TargetTraits{});
}

// A name made by fixed_form_name is accepted. Look-alikes are refused: a word in place of the
// digits, upper-case hex, or an extra suffix. Only the prefix, sixteen lower-case hex digits and
// ".tmp" pass.
TEST(FixedNameForm, OnlyTheExactFormIsOurs) {
    const std::string made = fixed_form_name(".tamsel-probe-");
    EXPECT_TRUE(is_probe_file_name(made)) << made;
    EXPECT_FALSE(is_probe_file_name(".tamsel-probe-notes.tmp"));
    EXPECT_FALSE(is_probe_file_name(".tamsel-probe-0123456789ABCDEF.tmp"));
    EXPECT_FALSE(is_probe_file_name(".tamsel-probe-0123456789abcdef.tmp.txt"));
    EXPECT_TRUE(is_probe_file_name(".tamsel-probe-0123456789abcdef.tmp"));
}

// Adds each folder the first time it appears and reuses its number after, so file numbers follow
// the order of the pairs, starting at 0.
SourceList list_of(const std::vector<std::pair<std::string, std::string>>& files) {
    SourceList list;
    for (const auto& [folder, name] : files) {
        // make_preferred stores "docs/deep" with the platform separator, the form the walk hands
        // over.
        const fs::path rel_folder = path_from_utf8(folder).make_preferred();
        const auto found = list.find_folder(rel_folder.native());
        const std::size_t number = found ? *found : list.add_folder(rel_folder.native());
        list.add_file(number, path_from_utf8(name).native());
    }
    return list;
}

// Puts a "/"-written path into platform separators, the form in which case_clashes names a winning
// folder.
std::string shown(const std::string& generic) { return fs::path(generic).make_preferred().string(); }

TEST(CaseClashes, TheFirstInCodePointOrderWinsAndFilesUnderALosingFolderAreLeftOut) {
    const SourceList list = list_of({{"", "Read.txt"},
                                     {"", "read.TXT"},
                                     {"", "alone.txt"},
                                     {"Docs", "a.txt"},
                                     {"docs", "a.txt"},
                                     {"docs/deep", "b.txt"},
                                     {"Straße", "x"},
                                     {"STRASSE", "y"},
                                     {"Ärger", "1"},
                                     {"ärger", "2"}});
    // Worked: 'R' comes before 'r', so file 1 (read.TXT) is left out, naming Read.txt. "Docs"
    // beats "docs", so files 4 and 5, in docs and docs/deep, are left out. "Ä" (U+00C4) comes
    // before "ä" (U+00E4), so file 9 goes. Straße and STRASSE are not counted as a clash.
    const auto left_out = case_clashes(list);
    EXPECT_EQ(left_out, (std::unordered_map<std::size_t, std::string>{
                            {1, "Read.txt"}, {4, shown("Docs")}, {5, shown("Docs")}, {9, "Ärger"}}));
}

TEST(CaseClashes, AFileAndAFolderClashToo) {
    // "Notes" sorts before "notes", so the folder wins and the root file 0 is left out.
    const SourceList list = list_of({{"", "notes"}, {"Notes", "a.txt"}});
    EXPECT_EQ(case_clashes(list), (std::unordered_map<std::size_t, std::string>{{0, "Notes"}}));
}

TEST(CaseClashes, NoClashNoAnswer) {
    // "b" and "B2" differ by more than letter case, so nothing clashes.
    EXPECT_TRUE(case_clashes(list_of({{"", "a"}, {"b", "a"}, {"B2", "a"}})).empty());
}

}  // namespace

namespace {

// Worked: after begin, nothing is due before 1000 ms. At 1000 ms, due returns the milliseconds
// since begin. The next report waits 200 ms, to 1200. After begin resets at 5 s, 500 ms later is
// still quiet.
TEST(FileBytesThrottle, ReportsFromTheFirstSecondOnAtMostFiveTimesASecond) {
    using namespace std::chrono;
    const FileBytesThrottle::Clock::time_point start{};
    FileBytesThrottle throttle;
    throttle.begin(start);
    EXPECT_EQ(throttle.due(start + milliseconds(999)), std::nullopt);
    EXPECT_EQ(throttle.due(start + milliseconds(1000)), 1000);
    EXPECT_EQ(throttle.due(start + milliseconds(1199)), std::nullopt);
    EXPECT_EQ(throttle.due(start + milliseconds(1200)), 1200);
    throttle.begin(start + seconds(5));  // the next file starts quiet again
    EXPECT_EQ(throttle.due(start + milliseconds(5500)), std::nullopt);
}

}  // namespace
