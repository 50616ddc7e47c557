/*
 * Runs one table of texts through each reader of the schedule's time texts: daily HH:MM times,
 * HH:MM:SS durations in seconds, the backup interval, the start delay and the check interval in
 * seconds. read_with turns every reader's result into a string, so accepted rows compare a normal
 * form and refused rows compare the ValueError's message. The rows cover Unicode blanks and
 * digits, full-width colons, signs, single underscores between digits, 64-bit limits and bytes
 * that are not UTF-8. A second table checks how seconds_to_hhmmss rounds and clamps.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/value_error.h"
#include "schedule/time_texts.h"

namespace tamsel {
namespace {

// Selects which parsing function a table row is run through.
enum class Reader { DailyTime, DurationSeconds, Interval, Delay, CheckInterval };

// The duration reader yields a number, so it goes through std::to_string; the others already
// return their normal form.
std::string read_with(Reader reader, const std::string& text) {
    switch (reader) {
        case Reader::DailyTime: return validate_time_text(text);
        case Reader::DurationSeconds: return std::to_string(hhmmss_to_seconds(text));
        case Reader::Interval: return validate_interval_text(text);
        case Reader::Delay: return validate_delay_text(text);
        case Reader::CheckInterval: return validate_check_interval_text(text);
    }
    // Reached only for a value outside the enumerators, since every enumerator returns above.
    return {};
}

struct TextCase {
    Reader reader;
    std::string input;
    std::string expected;  // the normal form, or the refusal's message
    // When true, expected holds the refusal's message rather than a normal form.
    bool refused;
};

// Builds the daily-time refusal around the input as quoted after trimming; the messages are
// compared byte for byte.
std::string bad_time(const std::string& quoted) { return "时间格式无效：" + quoted + "，请使用 HH:MM"; }
// Shared by the duration, interval and delay readers, which all refuse a malformed HH:MM:SS with
// this text.
std::string bad_duration(const std::string& quoted) { return "间隔格式无效：" + quoted + "，请使用 HH:MM:SS"; }
// Check-interval refusal for text that is not a whole number in range; zero and negatives get a
// different message.
std::string bad_check(const std::string& quoted) { return "检查间隔无效：" + quoted + "，请填写正整数秒数。"; }

// Some limits the rows pin down: 2562047788015215:30:07 is 2562047788015215×3600 + 1830 + 7 =
// 9223372036854775807 s, the largest signed 64-bit value, and one second more is refused. A
// leading sign is allowed only alone and before a digit, and "-0:30" is accepted while "-1:00" is
// not. Invalid UTF-8 is quoted with U+FFFD in its place. A zero interval is refused while a zero
// delay is accepted, and the check interval refuses 2^63 as a format error.
const std::vector<TextCase> TEXT_CASES = {
    // Daily times: accepted forms.
    {Reader::DailyTime, "7:5", "07:05", false},
    {Reader::DailyTime, "+7:05", "07:05", false},
    {Reader::DailyTime, "-0:30", "00:30", false},
    {Reader::DailyTime, "23:59", "23:59", false},
    {Reader::DailyTime, "00:00", "00:00", false},
    {Reader::DailyTime, "007:0005", "07:05", false},
    {Reader::DailyTime, " \t7 : 05 \n", "07:05", false},
    {Reader::DailyTime, "\u30007\u3000:\u300005\u3000", "07:05", false},
    {Reader::DailyTime, "\u00a07:05\u2003", "07:05", false},
    {Reader::DailyTime, "０７:３０", "07:30", false},
    {Reader::DailyTime, "٠٧:٣٠", "07:30", false},
    {Reader::DailyTime, "1_0:0_5", "10:05", false},
    {Reader::DailyTime, "+1_2:3_0", "12:30", false},
    // Daily times: refusals quote the trimmed text.
    {Reader::DailyTime, "24:00", bad_time("24:00"), true},
    {Reader::DailyTime, "7:60", bad_time("7:60"), true},
    {Reader::DailyTime, "-1:00", bad_time("-1:00"), true},
    {Reader::DailyTime, "7", bad_time("7"), true},
    {Reader::DailyTime, "7:00:00", bad_time("7:00:00"), true},
    {Reader::DailyTime, "", bad_time(""), true},
    {Reader::DailyTime, " \u3000 ", bad_time(""), true},
    {Reader::DailyTime, " 24:00\u3000", bad_time("24:00"), true},
    {Reader::DailyTime, "07：30", "07:30", false},
    {Reader::DailyTime, "０８：００", "08:00", false},
    {Reader::DailyTime, " 7 ：5 ", "07:05", false},
    {Reader::DailyTime, "+ 7:05", bad_time("+ 7:05"), true},
    {Reader::DailyTime, "++7:05", bad_time("++7:05"), true},
    {Reader::DailyTime, "+-7:05", bad_time("+-7:05"), true},
    {Reader::DailyTime, "7 0:05", bad_time("7 0:05"), true},
    {Reader::DailyTime, "1__0:00", bad_time("1__0:00"), true},
    {Reader::DailyTime, "_1:00", bad_time("_1:00"), true},
    {Reader::DailyTime, "1_:00", bad_time("1_:00"), true},
    {Reader::DailyTime, "7.5:00", bad_time("7.5:00"), true},
    {Reader::DailyTime, "7:", bad_time("7:"), true},
    {Reader::DailyTime, "25：00", bad_time("25：00"), true},
    {Reader::DailyTime, "7：：05", bad_time("7：：05"), true},
    {Reader::DailyTime, "7:0：0", bad_time("7:0：0"), true},
    {Reader::DailyTime, ":05", bad_time(":05"), true},
    {Reader::DailyTime, "a7:05", bad_time("a7:05"), true},
    {Reader::DailyTime, "七:05", bad_time("七:05"), true},
    {Reader::DailyTime, "99999999999999999999:00", bad_time("99999999999999999999:00"), true},
    {Reader::DailyTime, "07:3\xff", bad_time("07:3\ufffd"), true},
    {Reader::DailyTime, "\xe3\x80:05", bad_time("\ufffd:05"), true},
    // Durations in seconds.
    {Reader::DurationSeconds, "1:2:3", "3723", false},
    {Reader::DurationSeconds, "100:00:00", "360000", false},
    {Reader::DurationSeconds, "0:0:-0", "0", false},
    {Reader::DurationSeconds, " ００:０１:０_０ ", "60", false},
    {Reader::DurationSeconds, "2562047788015215:30:07", "9223372036854775807", false},
    {Reader::DurationSeconds, "2562047788015215:30:08", bad_duration("2562047788015215:30:08"), true},
    {Reader::DurationSeconds, "99999999999999999999:00:00", bad_duration("99999999999999999999:00:00"), true},
    {Reader::DurationSeconds, "0:60:00", bad_duration("0:60:00"), true},
    {Reader::DurationSeconds, "0:00:60", bad_duration("0:00:60"), true},
    {Reader::DurationSeconds, "-1:00:00", bad_duration("-1:00:00"), true},
    {Reader::DurationSeconds, "1:00", bad_duration("1:00"), true},
    {Reader::DurationSeconds, "1:00:00:00", bad_duration("1:00:00:00"), true},
    {Reader::DurationSeconds, "00：30：00", "1800", false},
    {Reader::DurationSeconds, "1:2：3", "3723", false},
    {Reader::DurationSeconds, "0：60：00", bad_duration("0：60：00"), true},
    {Reader::DurationSeconds, "1：00", bad_duration("1：00"), true},
    {Reader::DurationSeconds, "", bad_duration(""), true},
    // Interval and delay.
    {Reader::Interval, " 1:2:3 ", "01:02:03", false},
    {Reader::Interval, "100:0:0", "100:00:00", false},
    {Reader::Interval, "0:0:0", "备份间隔必须大于 00:00:00。", true},
    {Reader::Interval, "00:61:00", bad_duration("00:61:00"), true},
    {Reader::Interval, "０：３０：００", "00:30:00", false},
    {Reader::Interval, "0：0：0", "备份间隔必须大于 00:00:00。", true},
    {Reader::Delay, "00：00：10", "00:00:10", false},
    {Reader::Delay, "0:0:0", "00:00:00", false},
    {Reader::Delay, "0:0:10", "00:00:10", false},
    {Reader::Delay, "2562047788015215:30:07", "2562047788015215:30:07", false},
    {Reader::Delay, " abc ", bad_duration("abc"), true},
    // Check interval.
    {Reader::CheckInterval, " 05 ", "5", false},
    {Reader::CheckInterval, "+3", "3", false},
    {Reader::CheckInterval, "１_０", "10", false},
    {Reader::CheckInterval, "9223372036854775807", "9223372036854775807", false},
    {Reader::CheckInterval, "0", "检查间隔必须大于 0 秒。", true},
    {Reader::CheckInterval, "-0", "检查间隔必须大于 0 秒。", true},
    {Reader::CheckInterval, "-3", "检查间隔必须大于 0 秒。", true},
    {Reader::CheckInterval, "9223372036854775808", bad_check("9223372036854775808"), true},
    {Reader::CheckInterval, "2.5", bad_check("2.5"), true},
    {Reader::CheckInterval, "3.0", bad_check("3.0"), true},
    {Reader::CheckInterval, " abc ", bad_check("abc"), true},
    {Reader::CheckInterval, "", bad_check(""), true},
    {Reader::CheckInterval, "- 3", bad_check("- 3"), true},
    {Reader::CheckInterval, "0:03", bad_check("0:03"), true},
};

TEST(TimeTexts, EveryReaderAcceptsOrRefusesAsTabled) {
    for (const auto& row : TEXT_CASES) {
        // Brackets make leading and trailing blanks in the input visible in a failure.
        SCOPED_TRACE("input: [" + row.input + "]");
        if (!row.refused) {
            // Accepted rows must give exactly the normal form: padded to two digits, hours of a
            // duration left unpadded past 99.
            EXPECT_EQ(read_with(row.reader, row.input), row.expected);
            continue;
        }
        try {
            const std::string result = read_with(row.reader, row.input);
            // A refused row that returns normally is a failure, and the text it produced is shown.
            ADD_FAILURE() << "accepted as " << result;
        } catch (const ValueError& error) {
            // Only ValueError is caught; any other exception fails the test outright.
            EXPECT_EQ(std::string(error.what()), row.expected);
        }
    }
}

// Fractions are cut off rather than rounded (59.99 gives 00:00:59, 3723.9 gives 01:02:03).
// Negatives and NaN give 00:00:00, and 1e30 and infinity clamp to 9223372036854775807 s, the same
// text the duration reader accepts as its upper limit.
TEST(TimeTexts, SecondsToDurationText) {
    const struct {
        double seconds;
        std::string expected;
    } rows[] = {
        {-5, "00:00:00"},
        {-0.5, "00:00:00"},
        {0, "00:00:00"},
        {59, "00:00:59"},
        {59.99, "00:00:59"},
        {3600, "01:00:00"},
        {3723.9, "01:02:03"},
        {360000, "100:00:00"},
        {std::nan(""), "00:00:00"},
        {1e30, "2562047788015215:30:07"},
        {std::numeric_limits<double>::infinity(), "2562047788015215:30:07"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(seconds_to_hhmmss(row.seconds), row.expected);
    }
}

}  // namespace
}  // namespace tamsel
