/*
 * Tests the save path. normalise_for_save checks and tidies a SettingsForm, throwing InvalidField
 * with the first failing message and the field at fault. render_settings_document writes the form
 * as two-space-indented JSON using this platform's line ends. The optional members (cleanup, the
 * health pair, the jobs cap) appear only once changed from their defaults, and a rendered document
 * reads back as the normalised form.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/text_line_end.h"
#include "common/value_error.h"
#include "settings/settings_document.h"

namespace tamsel {
namespace {

// The document text with this platform's line ends.
std::string lines(const std::string& text) {
    // Swaps each '\n' for TEXT_LINE_END so the expectations can be written with plain newlines on
    // every platform.
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            result += TEXT_LINE_END;
        } else {
            result += c;
        }
    }
    return result;
}

// Normalises and then renders, as a real save does; a refused form throws here.
std::string saved(const SettingsForm& form) { return render_settings_document(normalise_for_save(form)); }

// Days are written as the indices of the set flags, here 0 and 4. Defaults fill in everything
// else, including slot 0 at 23:00 and the other slots at 00:00.
TEST(SettingsDocumentSave, WritesTheDocumentOfThePlanFormToTheByte) {
    SettingsForm form;
    form.plan.enabled = true;
    form.plan.days[0] = true;
    form.plan.days[4] = true;
    form.plan.time_enables[0] = true;
    const std::string expected = R"({
  "src_dir": "",
  "backup_root": "",
  "compare_mode": "mtime",
  "mode": "mirror",
  "plan": "B",
  "schedule": {
    "enabled": true,
    "days": [
      0,
      4
    ],
    "times": [
      "23:00",
      "00:00",
      "00:00"
    ],
    "enables": [
      true,
      false,
      false
    ],
    "interval_enabled": false,
    "interval_text": "00:30:00",
    "delay_enabled": false,
    "delay_text": "00:00:10",
    "check_interval_seconds": 3,
    "hidden_run": true,
    "tray_notify": true
  },
  "autostart": false
})";
    EXPECT_EQ(saved(form), lines(expected));
}

// Any change from the default cleanup writes the whole block after autostart; the other three
// values appear at their defaults of 0, 1 and 0.
TEST(SettingsDocumentSave, WritesTheCleanupMemberAfterAutostartOnlyWhenSet) {
    SettingsForm form;
    EXPECT_EQ(saved(form).find("cleanup"), std::string::npos);
    form.cleanup.reserve_bytes = 1024;
    const std::string expected = R"(  "autostart": false,
  "cleanup": {
    "keep_days": 0,
    "keep_versions": 1,
    "max_archive_bytes": 0,
    "reserve_bytes": 1024
  }
})";
    EXPECT_TRUE(saved(form).ends_with(lines(expected))) << saved(form);
}

// With no day set, days is written as [] on its key line instead of the one-item-per-line list.
TEST(SettingsDocumentSave, WritesNoWeekdayAsAnEmptyListOnTheKeyLine) {
    EXPECT_NE(saved(SettingsForm{}).find(lines("    \"days\": [],\n")), std::string::npos);
}

// Paths are trimmed of ASCII and ideographic blanks and have their backslashes escaped. Times and
// durations are padded to two digits, " 007 " becomes 7, and new_only with these settings yields
// the plan "A-lite".
TEST(SettingsDocumentSave, WritesNormalFormsTrimmedPathsAndTheDerivedPlan) {
    SettingsForm form;
    form.src_dir = " \t/home/用户/照片\u3000";
    form.backup_root = R"(D:\备份\新 建)";
    form.mode = "new_only";
    form.plan.times = {"9:5", " 7:00 ", "0:0"};
    form.plan.interval_text = " 1:2:3 ";
    form.plan.delay_text = "0:0:0";
    form.check_interval = " 007 ";
    const std::string text = saved(form);
    EXPECT_NE(text.find("\"src_dir\": \"/home/用户/照片\","), std::string::npos);
    EXPECT_NE(text.find(R"("backup_root": "D:\\备份\\新 建",)"), std::string::npos);
    EXPECT_NE(text.find("\"plan\": \"A-lite\","), std::string::npos);
    EXPECT_NE(text.find(lines("      \"09:05\",\n      \"07:00\",\n      \"00:00\"\n")), std::string::npos);
    EXPECT_NE(text.find("\"interval_text\": \"01:02:03\","), std::string::npos);
    EXPECT_NE(text.find("\"delay_text\": \"00:00:00\","), std::string::npos);
    EXPECT_NE(text.find("\"check_interval_seconds\": 7,"), std::string::npos);
}

// A form whose texts are already normal comes back equal, so switches, days, enables and mode pass
// through untouched.
TEST(SettingsDocumentSave, NormalisingLeavesTheSwitchesAndTheModeAlone) {
    SettingsForm form;
    form.mode = "new_only";
    form.compare_mode = "hash";
    form.plan.days = {false, true, false, false, false, false, true};
    form.plan.time_enables = {false, true, true};
    form.hidden_run = false;
    form.autostart = true;
    const SettingsForm normalised = normalise_for_save(form);
    EXPECT_EQ(normalised, form);
}

// Quotes and backslashes in a path survive the round trip, and an interval of 100 hours is
// accepted and read back.
TEST(SettingsDocumentSave, ASavedDocumentReadsBackAsTheNormalisedForm) {
    SettingsForm form;
    form.src_dir = "C:\\源\\\"引号\"";
    form.mode = "new_only";
    form.plan.days = {true, false, true, false, false, false, true};
    form.plan.times = {"1:2", "3:04", "23:59"};
    form.plan.time_enables = {false, true, true};
    form.plan.interval_enabled = true;
    form.plan.interval_text = "100:0:0";
    form.tray_notify = false;
    form.autostart = true;
    form.cleanup = {30, 0, 5LL << 40, 1 << 30};
    const SettingsForm normalised = normalise_for_save(form);
    SettingsForm read_back;
    read_settings_document(render_settings_document(normalised), read_back);
    EXPECT_EQ(read_back, normalised);
}

// make_up_missed_runs and stale_days follow autostart in that order, and only once changed from
// their defaults.
TEST(SettingsDocumentSave, HealthMembersFollowAutostartOnlyWhenChanged) {
    SettingsForm form;
    const std::string untouched = saved(form);
    EXPECT_EQ(untouched.find("stale_days"), std::string::npos);
    EXPECT_EQ(untouched.find("make_up_missed_runs"), std::string::npos);
    form.make_up_missed_runs = true;
    form.stale_days = 7;
    const std::string text = saved(form);
    EXPECT_NE(text.find(lines("\"autostart\": false,\n  \"make_up_missed_runs\": true,\n  \"stale_days\": 7\n}")),
              std::string::npos)
        << text;
    SettingsForm read_back;
    read_settings_document(text, read_back);
    EXPECT_EQ(read_back, normalise_for_save(form));
}

// Each pair lies outside what the key accepts: zero or 366 days, zero or 65 jobs, a negative
// number, a fraction, a quoted number or a boolean.
TEST(SettingsDocumentSave, CountsOutOfRangeAreRefusedOnRead) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"stale_days", "0"}, {"stale_days", "366"}, {"stale_days", "2.5"}, {"stale_days", "\"3\""},
        {"max_jobs", "0"},   {"max_jobs", "65"},    {"max_jobs", "-1"},    {"max_jobs", "true"}};
    for (const auto& [key, value] : cases) {
        SettingsForm form;
        EXPECT_THROW(read_settings_document("{\"" + std::string(key) + "\": " + value + "}", form), ValueError)
            << key << " " << value;
    }
}

// The cap on files worked on at once is written only once set, so an untouched file keeps its layout.
TEST(SettingsDocumentSave, TheJobsCapIsKeptOnlyOnceSet) {
    SettingsForm form;
    EXPECT_EQ(saved(form).find("max_jobs"), std::string::npos);
    form.max_jobs = 2;
    const std::string text = saved(form);
    SettingsForm read_back;
    read_settings_document(text, read_back);
    EXPECT_EQ(read_back.max_jobs, 2);
    EXPECT_EQ(read_back, normalise_for_save(form));
}

// One refusal case: what to spoil in a default form, the message expected from the first check
// that fails, and the field it names.
struct Refusal {
    const char* name;
    void (*spoil)(SettingsForm&);
    const char* message;
    FieldId field;
};

// Parameters print as their case name.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SettingsSaveRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(SettingsSaveRefusal, RefusesWithTheFirstValidatorMessageAndNamesItsField) {
    SettingsForm form;
    GetParam().spoil(form);
    try {
        normalise_for_save(form);
        FAIL() << "accepted";
    } catch (const InvalidField& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
        EXPECT_EQ(error.field, GetParam().field);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsSaveRefusal,
    ::testing::Values(
        Refusal{"DisabledSlotStillChecked", [](SettingsForm& f) { f.plan.times[2] = "24:00"; },
                "时间格式无效：24:00，请使用 HH:MM", FieldId::Time3},
        Refusal{"DisabledIntervalMustBeAboveZero", [](SettingsForm& f) { f.plan.interval_text = "00:00:00"; },
                "备份间隔必须大于 00:00:00。", FieldId::Interval},
        Refusal{"TimeBeforeInterval",
                [](SettingsForm& f) {
                    f.plan.interval_text = "00:00:00";
                    f.plan.times[1] = "7";
                },
                "时间格式无效：7，请使用 HH:MM", FieldId::Time2},
        Refusal{"IntervalBeforeDelay",
                [](SettingsForm& f) {
                    f.plan.delay_text = "abc";
                    f.plan.interval_text = "0:60:00";
                },
                "间隔格式无效：0:60:00，请使用 HH:MM:SS", FieldId::Interval},
        Refusal{"DelayBeforeCheckInterval",
                [](SettingsForm& f) {
                    f.check_interval = "0";
                    f.plan.delay_text = " abc ";
                },
                "间隔格式无效：abc，请使用 HH:MM:SS", FieldId::Delay},
        Refusal{"CheckIntervalZero", [](SettingsForm& f) { f.check_interval = "0"; }, "检查间隔必须大于 0 秒。", FieldId::CheckInterval}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tamsel
