/*
 * Tests read_settings_document, which loads a JSON settings text into a SettingsForm member by
 * member, in a fixed order. Each case starts from edited_form and gives a callback that turns a
 * copy of it into the expected result. Members the read reached are reset to their defaults or
 * taken from the text; after a refusal, ValueError is thrown and later members keep their edited
 * values. The cleanup block is lenient per value, and a text nested too deeply is refused before
 * any member changes.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/value_error.h"
#include "settings/settings_document.h"

namespace tamsel {
namespace {

// A form with no field at its read default, so a read that leaves a field alone shows.
SettingsForm edited_form() {
    SettingsForm form;
    form.src_dir = "/old/src";
    form.backup_root = "/old/dst";
    form.compare_mode = "hash";
    form.mode = "new_only";
    form.plan.enabled = true;
    form.plan.days = {true, true, true, true, true, true, true};
    form.plan.times = {"11:11", "12:12", "13:13"};
    form.plan.time_enables = {true, true, true};
    form.plan.interval_enabled = true;
    form.plan.interval_text = "01:00:00";
    form.plan.delay_enabled = true;
    form.plan.delay_text = "00:01:00";
    form.check_interval = "9";
    form.hidden_run = false;
    form.tray_notify = false;
    form.autostart = true;
    return form;
}

// One read case: the text, whether the read must throw, and a function that turns edited_form into
// the form expected after the read.
struct ReadCase {
    const char* name;
    const char* text;
    bool refused;
    // What the read should make of edited_form().
    void (*expect)(SettingsForm&);
};

// Parameters print as their case name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsDocumentRead : public ::testing::TestWithParam<ReadCase> {};

// The read writes each member as it goes, so after a failure the earlier members hold what was
// read (or their default when absent) and the later ones keep edited_form's values.
TEST_P(SettingsDocumentRead, LoadsInOrderAndStopsAtTheFirstFailure) {
    const ReadCase& c = GetParam();
    SettingsForm form = edited_form();
    SettingsForm expected = edited_form();
    c.expect(expected);
    if (c.refused) {
        EXPECT_THROW(read_settings_document(c.text, form), ValueError);
    } else {
        EXPECT_NO_THROW(read_settings_document(c.text, form));
    }
    EXPECT_EQ(form, expected);
}

// Every read default, the times excepted: slots beyond the list keep their text.
void to_read_defaults(SettingsForm& f) {
    // Saved first because assigning a fresh form would wipe the times along with everything else.
    const auto times = f.plan.times;
    f = SettingsForm{};
    f.plan.times = times;
}

void unchanged(SettingsForm&) {}

// The four top-level texts at their read defaults: what a read that got past them left.
void top_level_defaults(SettingsForm& f) {
    // A default-constructed form supplies each read default, so the expectations follow the
    // defaults if they change.
    const SettingsForm defaults;
    f.src_dir = defaults.src_dir;
    f.backup_root = defaults.backup_root;
    f.compare_mode = defaults.compare_mode;
    f.mode = defaults.mode;
}

// Every member loaded before the check interval at its read default.
void defaults_before_check_interval(SettingsForm& f) {
    const SettingsForm defaults;
    top_level_defaults(f);
    f.plan.enabled = defaults.plan.enabled;
    f.plan.days = defaults.plan.days;
    f.plan.time_enables = defaults.plan.time_enables;
    f.plan.interval_enabled = defaults.plan.interval_enabled;
    f.plan.interval_text = defaults.plan.interval_text;
    f.plan.delay_enabled = defaults.plan.delay_enabled;
    f.plan.delay_text = defaults.plan.delay_text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsDocumentRead,
    ::testing::Values(
        ReadCase{"EmptyObject", "{}", false, to_read_defaults},
        ReadCase{"ShortLists", R"({"schedule": {"times": ["01:02"], "enables": [true]}})", false,
                 [](SettingsForm& f) {
                     to_read_defaults(f);
                     f.plan.times[0] = "01:02";
                     f.plan.time_enables = {true, false, false};
                 }},
        ReadCase{"SundayOnly", R"({"schedule": {"days": [6]}})", false,
                 [](SettingsForm& f) {
                     to_read_defaults(f);
                     f.plan.days = {false, false, false, false, false, false, true};
                 }},
        ReadCase{"StoredTextsAsTheyAre",
                 "{\r\n\"src_dir\": \" /a \", \"extra\": 1, \"schedule\": {\"interval_text\": \"0:0:0\","
                 " \"delay_text\": \"x\", \"times\": [\"9:5\", \"bad\", \"00:00\", \"01:00\"]}}",
                 false,
                 [](SettingsForm& f) {
                     to_read_defaults(f);
                     f.src_dir = " /a ";
                     f.plan.interval_text = "0:0:0";
                     f.plan.delay_text = "x";
                     f.plan.times = {"9:5", "bad", "00:00"};
                 }},
        ReadCase{"CheckIntervalString", R"({"schedule": {"check_interval_seconds": "10"}})", false,
                 [](SettingsForm& f) {
                     to_read_defaults(f);
                     f.check_interval = "10";
                 }},
        ReadCase{"CheckIntervalPaddedZeros", R"({"schedule": {"check_interval_seconds": " 007 "}})", false,
                 [](SettingsForm& f) {
                     to_read_defaults(f);
                     f.check_interval = "7";
                 }},
        ReadCase{"CheckIntervalFraction",
                 R"({"src_dir": "s", "schedule": {"enabled": false, "check_interval_seconds": 5.0,
                     "hidden_run": true, "tray_notify": true}, "autostart": false})",
                 true,
                 [](SettingsForm& f) {
                     defaults_before_check_interval(f);
                     f.src_dir = "s";
                 }},
        ReadCase{"CheckIntervalZero", R"({"schedule": {"check_interval_seconds": 0}, "autostart": false})", true,
                 defaults_before_check_interval},
        ReadCase{"CheckIntervalNegative", R"({"src_dir": "s", "schedule": {"check_interval_seconds": -1}})", true,
                 [](SettingsForm& f) {
                     defaults_before_check_interval(f);
                     f.src_dir = "s";
                 }},
        ReadCase{"CheckIntervalBoolean", R"({"src_dir": "s", "schedule": {"check_interval_seconds": true}})", true,
                 [](SettingsForm& f) {
                     defaults_before_check_interval(f);
                     f.src_dir = "s";
                 }},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF{\"src_dir\": \"s\"}", true, unchanged},
        ReadCase{"InvalidJson", R"({"src_dir": "s",})", true, unchanged},
        ReadCase{"TopLevelList", R"(["src_dir"])", true, unchanged},
        ReadCase{"IllFormedUtf8", "{\"src_dir\": \"\xC3\x28\"}", true, unchanged},
        ReadCase{"WrongTypePartWay", R"({"src_dir": "s", "backup_root": 5, "mode": "mirror"})", true,
                 [](SettingsForm& f) { f.src_dir = "s"; }},
        ReadCase{"SwitchGivenAString", R"({"mode": "mirror", "schedule": {"enabled": "yes"}})", true,
                 top_level_defaults},
        ReadCase{"ScheduleNotAnObject", R"({"src_dir": "s", "schedule": [], "autostart": false})", true,
                 [](SettingsForm& f) {
                     top_level_defaults(f);
                     f.src_dir = "s";
                 }},
        ReadCase{"DaysNull", R"({"schedule": {"enabled": false, "days": null}})", true,
                 [](SettingsForm& f) {
                     top_level_defaults(f);
                     f.plan.enabled = false;
                 }},
        ReadCase{"TimeNotAString", R"({"schedule": {"times": ["01:00", 5], "enables": [false, false]}})", true,
                 [](SettingsForm& f) {
                     top_level_defaults(f);
                     f.plan.enabled = false;
                     f.plan.days = {};
                     f.plan.times[0] = "01:00";
                     f.plan.time_enables[0] = false;
                 }},
        ReadCase{"EnablesANumberAfterSlotOneTime", R"({"schedule": {"times": ["01:00"], "enables": 1}})", true,
                 [](SettingsForm& f) {
                     top_level_defaults(f);
                     f.plan.enabled = false;
                     f.plan.days = {};
                     f.plan.times[0] = "01:00";
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// In the cleanup block each bad value falls back to its own default while the rest of the load
// goes on. -1, 2.5, "1G" and 2^64−1 all give defaults, and a block that is a list or null resets
// all four values.
TEST(SettingsDocumentReadCleanup, ABadValueFallsBackToItsDefaultAndTheLoadGoesOn) {
    struct Row {
        const char* member;
        CleanupSettings expected;
    };
    const std::vector<Row> rows{
        {R"({"keep_days": 30, "keep_versions": 0, "max_archive_bytes": 1099511627776, "reserve_bytes": 5})",
         {30, 0, 1LL << 40, 5}},
        {R"({"keep_days": -1, "keep_versions": 2.5, "max_archive_bytes": "1G", "reserve_bytes": 18446744073709551615})",
         {}},
        {R"({"keep_days": true, "keep_versions": 3})", {0, 3, 0, 0}},
        {R"([30])", {}},
        {R"(null)", {}},
    };
    for (const Row& row : rows) {
        SettingsForm form = edited_form();
        // Nines everywhere make any reset to a default visible.
        form.cleanup = {9, 9, 9, 9};
        read_settings_document(std::string(R"({"mode": "mirror", "cleanup": )") + row.member + "}", form);
        EXPECT_EQ(form.cleanup, row.expected) << row.member;
        EXPECT_EQ(form.mode, "mirror") << row.member;
    }
}

TEST(SettingsDocumentReadNesting, RefusesADeeplyNestedDocumentWithoutChangingTheForm) {
    // 100000 nested brackets under an unknown key are refused, and even src_dir, which comes
    // before them, is left unchanged.
    const std::string deep = "{\"src_dir\": \"s\", \"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    SettingsForm form = edited_form();
    EXPECT_THROW(read_settings_document(deep, form), ValueError);
    EXPECT_EQ(form, edited_form());
}

TEST(SettingsDocumentReadNesting, BracketsInsideStringsAreText) {
    // Brackets inside a string do not count toward nesting, and \" is an escaped quote that does
    // not end the string, so the path reads back with a plain '"'.
    const std::string path = std::string(200, '[') + "\\\"{" + std::string(200, '{');
    SettingsForm form;
    read_settings_document("{\"src_dir\": \"" + path + "\"}", form);
    EXPECT_EQ(form.src_dir, std::string(200, '[') + "\"{" + std::string(200, '{'));
}

}  // namespace
}  // namespace tamsel
