/*
 * Checks how the archive names extra copies and reads those names back, and how local time texts
 * are parsed and refused. The naming cases hold numbered_name and base_of_numbered_name to the
 * names the engine's ensure_unique_path really picks, so the index and the engine agree. The time
 * cases use BackupRootTest only for its time zone.
 */
#include <gtest/gtest.h>

#include "archive/archive_names.h"
#include "archive/local_day.h"
#include "backup_fixture.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/path_helpers.h"
#include "test_names.h"
#include "tree_fixture.h"

using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;

namespace {

// A file name and the name its first extra copy gets. The _N goes before the last extension only,
// so data.tar.gz gives data.tar_1.gz, while .profile and a. take it at the end.
struct NameCase {
    std::string name;
    std::string first_numbered;
};

class NumberedNames : public ::testing::TestWithParam<NameCase> {};

// The index reads back the names the engine's ensure_unique_path hands out.
TEST_P(NumberedNames, ReadBackWhatTheEngineNamesExtraCopies) {
    TempDir folder;
    // Taking the name first makes ensure_unique_path hand out a numbered name.
    write_file(folder.path() / path_from_utf8(GetParam().name), "taken");
    const std::string engine_name = utf8_from_path(ensure_unique_path(folder.path() / path_from_utf8(GetParam().name)).filename());
    EXPECT_EQ(engine_name, GetParam().first_numbered);
    EXPECT_EQ(numbered_name(GetParam().name, 1), engine_name);
    for (const std::uint64_t number : {1u, 2u, 10u}) {
        const std::optional<NumberedName> base = base_of_numbered_name(numbered_name(GetParam().name, number));
        ASSERT_TRUE(base) << number;
        EXPECT_EQ(base->base, GetParam().name);
        EXPECT_EQ(base->number, number);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, NumberedNames,
                         ::testing::Values(NameCase{"report.txt", "report_1.txt"}, NameCase{"data.tar.gz", "data.tar_1.gz"},
                                           NameCase{".profile", ".profile_1"}, NameCase{"Makefile", "Makefile_1"},
                                           NameCase{"a.", "a._1"}, NameCase{"b_1.txt", "b_1_1.txt"},
                                           NameCase{"照片 1.jpeg", "照片 1_1.jpeg"}),
                         [](const auto& info) { return test_name(info.param.name); });

TEST(NumberedNames, NamesNoCopyCouldHaveAreTheirOwn) {
    // Each is refused: no number, a leading zero, a zero, an empty base, an empty number, or text
    // after the digits.
    for (const char* name : {"report.txt", "report_01.txt", "report_0.txt", "_1.txt", "report_.txt", "report_1x.txt"}) {
        EXPECT_FALSE(base_of_numbered_name(name)) << name;
    }
}

using LocalTimeTexts = BackupRootTest;

TEST_F(LocalTimeTexts, ReadBothFormsAndRefuseTheRest) {
    // Seconds are optional: the second text lies exactly 30'000 ms after the first.
    EXPECT_EQ(parse_local_time_text("2024-05-01 08:00"), 1'714'521'600'000);
    EXPECT_EQ(parse_local_time_text("2024-05-01 08:00:30"), 1'714'521'630'000);
    EXPECT_EQ(local_time_text(1'714'521'630'000), "2024-05-01 08:00:30");
    // Local midnight lies 28'800'000 ms, eight hours, before 08:00 that day. An offset of 1 from
    // 05-31 crosses into June.
    EXPECT_EQ(local_day_start_ms("2024-05-01"), 1'714'492'800'000);
    EXPECT_EQ(local_day_start_ms("2024-05-31", 1), parse_local_time_text("2024-06-01 00:00"));
    // Each must throw ValueError naming the text and both accepted forms: an impossible date, a
    // date alone, a T, hour 24, an unpadded month, a trailing colon, a signed hour, free text.
    for (const char* text : {"2024-02-30 10:00", "2024-05-01", "2024-05-01T08:00", "2024-05-01 24:00", "2024-5-01 08:00",
                             "2024-05-01 08:00:", "2024-05-01 -8:00", "昨天"}) {
        try {
            parse_local_time_text(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const ValueError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("无法识别的时间：") + text + "（格式为 YYYY-MM-DD HH:MM 或 YYYY-MM-DD HH:MM:SS）");
        }
    }
}

}  // namespace
