/*
 * Checks the pure text helpers with tables of inputs and expected strings: byte sizes in base-1024
 * units, the per-file copy or digest line with speed and time left, the nearest existing folder
 * for typed text, and the one balloon shown when an automatic run ends. The folder helper takes a
 * predicate instead of asking the file system, so the test decides which paths exist. Adding a
 * case means adding one row.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/file_bytes_text.h"
#include "app/nearest_folder.h"
#include "app/result_texts.h"

namespace tamsel {
namespace {

constexpr std::int64_t KB = 1024;
constexpr std::int64_t MB = 1024 * KB;
constexpr std::int64_t GB = 1024 * MB;

TEST(SizeText, BytesThenOneDecimalInBase1024Units) {
    const struct {
        double bytes;
        const char* text;
    } rows[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1023.96 * KB, "1.0 MB"},  // would round to "1024.0 KB"
        {10.3 * MB, "10.3 MB"},
        {1.5 * GB, "1.5 GB"},
        {2048.0 * GB, "2048.0 GB"},  // no unit beyond GB
    };
    // Below 1024 a size prints as whole bytes, and from there with one decimal. 1023.96 KB moves
    // up to MB because one decimal would read 1024.0 KB. GB is the largest unit, so 2048 GB stays
    // in GB.
    for (const auto& row : rows) EXPECT_EQ(size_text(row.bytes), row.text) << row.bytes;
}

// Going by the expected texts, the fields are name, bytes read, file size, elapsed ms and a digest
// flag. For example, 512 MB read in 4000 ms gives 128 MB/s, and the 1 GB left takes 8 s, shown as
// 0:08. In the third row, 3 MB in 2 s is 1.5 MB/s, and the 2045 MB left take 1363.3 s, rounded up
// to 1364 s, which prints as 22:44.
TEST(FileBytesText, CopyAndDigestLinesWithSpeedAndTimeLeft) {
    const struct {
        const char* name;
        event::FileBytes bytes;
        const char* text;
    } rows[] = {
        {"a third of a big copy", {"视频/电影.mkv", GB / 2, 3 * GB / 2, 4000, false},
         "正在复制：视频/电影.mkv｜512.0 MB / 1.5 GB｜128.0 MB/s｜剩余约 0:08"},
        {"digest reading", {"a.iso", 100 * MB, 700 * MB, 2000, true},
         "正在校验：a.iso｜100.0 MB / 700.0 MB｜50.0 MB/s｜剩余约 0:12"},
        {"minutes past the hour, a part second rounded up", {"big", 3 * MB, 2 * GB, 2000, false},
         "正在复制：big｜3.0 MB / 2.0 GB｜1.5 MB/s｜剩余约 22:44"},
        {"over an hour stays in minutes", {"huge", MB, 4 * GB, 1000, false},
         "正在复制：huge｜1.0 MB / 4.0 GB｜1.0 MB/s｜剩余约 68:15"},
        {"nothing read yet", {"slow", 0, 5 * MB, 1200, false}, "正在复制：slow｜0 B / 5.0 MB｜0 B/s｜剩余约 --:--"},
        {"all read", {"done", 5 * MB, 5 * MB, 1000, false}, "正在复制：done｜5.0 MB / 5.0 MB｜5.0 MB/s｜剩余约 0:00"},
        {"no time passed", {"odd", MB, 5 * MB, 0, false}, "正在复制：odd｜1.0 MB / 5.0 MB｜0 B/s｜剩余约 --:--"},
    };
    for (const auto& row : rows) EXPECT_EQ(file_bytes_text(row.bytes), row.text) << row.name;
}

#ifdef _WIN32
// The roots differ by platform so that every path built below is absolute on each one.
const std::string ROOT = "C:\\";
const std::string SEP = "\\";
#else
const std::string ROOT = "/";
const std::string SEP = "/";
#endif

TEST(NearestExistingFolder, TheFolderItselfOrItsNearestExistingParent) {
    const std::string data = ROOT + "data";
    const std::string photos = data + SEP + "照片";
    const std::set<std::string> folders = {ROOT, data, photos};
    // Only paths in the set count as folders, so the test touches no disk.
    const auto is_folder = [&folders](const std::string& text) { return folders.count(text) != 0; };
    const struct {
        std::string text;
        std::string start;
    } rows[] = {
        {photos, photos},
        {"  " + photos + "  ", photos},
        {photos + SEP + "2024" + SEP + "一月", photos},
        {data + SEP + "gone", data},
        {ROOT + "elsewhere" + SEP + "x", ROOT},
        {"", ""},
        {"   ", ""},
        {"relative" + SEP + "folder", ""},
    };
    // Surrounding spaces are trimmed, and a path that is missing falls back to its nearest listed
    // parent. Blank or relative text gives an empty string.
    for (const auto& row : rows) EXPECT_EQ(nearest_existing_folder(row.text, is_folder), row.start) << row.text;
    EXPECT_EQ(nearest_existing_folder(photos, [](const std::string&) { return false; }), "");
}

TEST(EndBalloonText, OneBalloonHoldsTheCountsOrWhatEndedTheRun) {
    BackupStats stats;
    stats.new_ = 2;
    stats.update = 1;
    stats.deleted = 3;
    stats.errors = 4;
    // A finished run with stats shows the counts, and one without stats shows its end line. An
    // unfinished run shows its end line, and an empty end line drops the colon.
    EXPECT_EQ(combined_end_balloon_text(true, "✅ 备份完成。", stats), "自动备份已完成✅：新2 更1 删3 错4");
    EXPECT_EQ(combined_end_balloon_text(true, "ℹ️ 源目录为空，无需备份。", std::nullopt),
              "自动备份已完成✅：ℹ️ 源目录为空，无需备份。");
    EXPECT_EQ(combined_end_balloon_text(false, "⛔ 用户中断。", stats), "自动备份未完成⚠️：⛔ 用户中断。");
    EXPECT_EQ(combined_end_balloon_text(false, "", std::nullopt), "自动备份未完成⚠️");
}

}  // namespace
}  // namespace tamsel
