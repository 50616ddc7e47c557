/*
 * Checks the journal's line format and its readers. Each record becomes a single line that starts
 * with version 1 and its type, and parses back equal. parse_record answers nullopt for cut,
 * unknown, wrongly typed or over-long lines. LineSplitter must give the same lines however its
 * input is cut, and read_journal reads the month files of FOLDER in name order.
 */
#include <gtest/gtest.h>

#include "engine/journal_format.h"
#include "tree_fixture.h"

using namespace tamsel;
using namespace tamsel::journal;
using namespace tamsel::testing;

namespace {

// One record of each body kind, with non-ASCII paths and text, and a file change both with and
// without an archive path.
const std::vector<Record> RECORDS = {
    {1'700'000'000'000, "2023-11-15 06:13:20", "r1", RunStart{"manual", "mirror", "mtime", "/home/u/文档"}},
    {1'700'000'000'500, "2023-11-15 06:13:20", "r1", FileChange{"new", "a/报告.txt", std::nullopt, 12, 1'699'999'999}},
    {1'700'000'001'000, "2023-11-15 06:13:21", "r1",
     FileChange{"update", "a/b.txt", "archive/changed/2023-11-15/a/b_1.txt", 3, 1'700'000'000}},
    {1'700'000'001'000, "2023-11-15 06:13:21", "r1", LogLine{"➕ 新建：a/报告.txt"}},
    {1'700'000'002'000, "2023-11-15 06:13:22", "r1", RunEnd{"completed_with_errors", 4, 1, 1, 1, 0, 1}},
    {1'700'000'002'000, "2023-11-15 06:13:22", "r1",
     FileChange{"removed", "a/b.txt", "archive/changed/2023-10-01/a/b.txt", 3, 1'690'000'000}},
    {1'700'000'002'500, "2023-11-15 06:13:22", "r1", CleanupHold{42}},
    {1'700'000'003'000, "2023-11-15 06:13:23", "r2", CleanupRelease{}},
};

TEST(JournalFormat, EveryKindOfRecordReadsBackAsWritten) {
    for (const Record& record : RECORDS) {
        const std::string line = format_record(record);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        EXPECT_TRUE(line.starts_with(R"({"v":1,"type":")")) << line;
        EXPECT_EQ(parse_record(line), record) << line;
    }
}

TEST(JournalFormat, DamagedUnknownAndOverLongLinesAreSkipped) {
    const std::string good = format_record(RECORDS[1]);
    EXPECT_EQ(parse_record(good.substr(0, good.size() / 2)), std::nullopt);
    EXPECT_EQ(parse_record(R"({"v":2,"type":"log","t":1,"local":"x","run":"r","text":"t"})"), std::nullopt);
    EXPECT_EQ(parse_record(R"({"v":1,"type":"later","t":1,"local":"x","run":"r"})"), std::nullopt);
    EXPECT_EQ(parse_record(R"({"v":1,"type":"log","t":"soon","local":"x","run":"r","text":"t"})"), std::nullopt);
    EXPECT_EQ(parse_record("[]"), std::nullopt);
    // A fraction, an exponent and the largest unsigned 64-bit value are each refused as t.
    for (const char* t : {"1.5", "1e300", "18446744073709551615"}) {
        EXPECT_EQ(parse_record(std::string(R"({"v":1,"type":"log","t":)") + t + R"(,"local":"x","run":"r","text":"t"})"),
                  std::nullopt)
            << t;
    }
    // Text of LONGEST_LINE characters plus the record's other fields makes a line longer than
    // LONGEST_LINE.
    const std::string long_text(LONGEST_LINE, 'x');
    EXPECT_EQ(parse_record(format_record({1, "l", "r", LogLine{long_text}})), std::nullopt);
}

TEST(JournalFormat, LinesSplitTheSameWhereverTheTextIsCutIntoPieces) {
    const std::string over_long(LONGEST_LINE + 1, 'x');
    // The over-long line is dropped whole while one of exactly LONGEST_LINE is kept, the empty
    // line stays, and "last" has no newline, so only finish gives it out.
    const std::string text = "one\n\n" + over_long + "\ntwo\n" + std::string(LONGEST_LINE, 'y') + "\nlast";
    const std::vector<std::string> expected{"one", "", "two", std::string(LONGEST_LINE, 'y'), "last"};
    for (const std::size_t cut : {std::size_t{1}, std::size_t{3}, LONGEST_LINE, text.size()}) {
        std::vector<std::string> lines;
        LineSplitter splitter([&](std::string_view line) { lines.emplace_back(line); });
        for (std::size_t at = 0; at < text.size(); at += cut) splitter.feed(std::string_view(text).substr(at, cut));
        splitter.finish();
        EXPECT_EQ(lines, expected) << "pieces of " << cut;
    }
}

TEST(JournalFormat, TheReaderTakesMonthsInOrderAndSkipsADamagedLastLine) {
    TempDir root;
    std::filesystem::create_directories(root / FOLDER);
    // December is written first yet read after November, so the order comes from the names, not
    // from the writing.
    write_file(root / FOLDER / "2023-12.jsonl", format_record(RECORDS[4]) + "\n");
    write_file(root / FOLDER / "2023-11.jsonl",
               format_record(RECORDS[0]) + "\n" + format_record(RECORDS[1]) + "\n" + R"({"v":1,"type":"fi)");
    // A file not named as a month's journal is not read, though it holds a valid record.
    write_file(root / FOLDER / "notes.txt", format_record(RECORDS[3]) + "\n");
    EXPECT_EQ(read_journal(root.path()), (std::vector<Record>{RECORDS[0], RECORDS[1], RECORDS[4]}));
    EXPECT_EQ(journal_file_name("2023-11-15 06:13:20"), "2023-11.jsonl");
}

}  // namespace
