/*
 * Tests the journal a run writes into the backup root, through WorkerTest's real runs. The journal
 * holds a start record, one file change per handled file with the archive path really used, the
 * run's log lines under its id, and an end record. The tests also cover an empty source, a run
 * refused because another holds the lock, and a journal folder that cannot be made, which must not
 * stop the backup. file_changes and kinds_of reduce what read_journal gives back to what the
 * checks compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/path_text.h"
#include "engine/journal_format.h"
#include "engine/run_lock.h"
#include "worker_fixture.h"

namespace fs = std::filesystem;
using namespace tamsel;
using namespace tamsel::journal;
using namespace tamsel::testing;

namespace {

std::vector<FileChange> file_changes(const std::vector<Record>& records) {
    std::vector<FileChange> changes;
    for (const Record& record : records) {
        if (const auto* change = std::get_if<FileChange>(&record.body)) changes.push_back(*change);
    }
    return changes;
}

std::vector<std::string> kinds_of(const std::vector<Record>& records) {
    // Indexed by the body variant's position, so the names follow the order of the first four
    // alternatives of Record's body.
    static const char* const NAMES[] = {"run", "file", "log", "end"};
    std::vector<std::string> kinds;
    for (const Record& record : records) kinds.emplace_back(NAMES[record.body.index()]);
    return kinds;
}

// Every file the run handled is in the journal with the archive path it really used, "_N" included.
TEST_F(WorkerTest, ARunRecordsItsStartFilesLinesAndEnd) {
    make_tree(src_, {{"a.txt", "1"}, {"sub/b.txt", "b"}, {"gone.txt", "g"}});
    set_mtime(src_ / "a.txt", 1'700'000'000);
    ASSERT_TRUE(run().finished());
    // The second run changes a.txt, so its old content is archived as a.txt. The third run changes
    // it again on the same RUN_DATE, so that archive name is taken and a_1.txt is used.
    make_tree(src_, {{"a.txt", "22"}});
    set_mtime(src_ / "a.txt", 1'700'000'100);
    ASSERT_TRUE(run().finished());
    make_tree(src_, {{"a.txt", "333"}});
    set_mtime(src_ / "a.txt", 1'700'000'200);
    fs::remove(src_ / "gone.txt");
    const RunRecord third = run();

    const std::vector<Record> records = read_journal(dst_);
    std::vector<FileChange> changes = file_changes(records);
    // Three new files from the first run, two updates of a.txt and the deletion of gone.txt.
    ASSERT_EQ(changes.size(), 6u);
    // The first run's new files come in the walk's order, which the file system sets.
    std::sort(changes.begin(), changes.begin() + 3, [](const auto& x, const auto& y) { return x.path < y.path; });
    // The test never set gone.txt's mtime, so it is taken from its new record, second after the
    // sort.
    const std::int64_t gone_mtime = changes[1].mtime;
    const std::string changed = std::string("archive/changed/") + RUN_DATE + "/";
    // Sizes 1, 2 and 3 are the byte lengths of "1", "22" and "333".
    EXPECT_EQ(changes, (std::vector<FileChange>{
                           {"new", "a.txt", std::nullopt, 1, 1'700'000'000},
                           {"new", "gone.txt", std::nullopt, 1, gone_mtime},
                           {"new", "sub/b.txt", std::nullopt, 1, changes[2].mtime},
                           {"update", "a.txt", changed + "a.txt", 2, 1'700'000'100},
                           {"update", "a.txt", changed + "a_1.txt", 3, 1'700'000'200},
                           {"delete", "gone.txt", std::string("archive/deleted/") + RUN_DATE + "/gone.txt", 1, gone_mtime}}));
    ASSERT_FALSE(records.empty());
    const auto* start = std::get_if<RunStart>(&records.front().body);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(*start, (RunStart{"manual", "mirror", "mtime", utf8_from_path(src_)}));
    const auto* end = std::get_if<RunEnd>(&records.back().body);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(*end, (RunEnd{"completed", 2, 0, 1, 1, 1, 0}));
    // The third run's log lines are all there, in order, each under that run's id.
    std::vector<std::string> third_lines;
    for (const Record& record : records) {
        const auto* log = std::get_if<LogLine>(&record.body);
        // records.back().run is the third run's id, since its end record is the last one.
        if (log != nullptr && record.run == records.back().run) third_lines.push_back(log->text);
    }
    EXPECT_EQ(third_lines, third.texts("log"));
}

// The line logged before the lock was taken (the root made) is kept for the journal too.
TEST_F(WorkerTest, AnEmptySourceIsRecordedAsSuch) {
    fs::create_directories(src_);
    run();
    const std::vector<Record> records = read_journal(dst_);
    EXPECT_EQ(kinds_of(records), (std::vector<std::string>{"run", "log", "log", "end"}));
    EXPECT_EQ(std::get<RunEnd>(records.back().body).result, "empty_source");
}

// Only a run that holds the lock writes: a refused run never writes into someone else's journal.
TEST_F(WorkerTest, ARefusedRunWritesNoJournal) {
    make_tree(src_, {{"a.txt", "1"}});
    fs::create_directories(dst_);
    // held keeps the lock for the rest of the test, so the worker's run cannot take it.
    const std::optional<RunLock> held = RunLock::try_take(dst_);
    ASSERT_TRUE(held);
    EXPECT_FALSE(run().finished());
    EXPECT_FALSE(fs::exists(dst_ / FOLDER));
}

TEST_F(WorkerTest, AJournalThatCantBeWrittenIsSaidOnceAndTheBackupGoesOn) {
    make_tree(src_, {{"a.txt", "1"}, {"b.txt", "2"}});
    // A plain file where the journal folder should go keeps that folder from being made.
    write_file(dst_ / FOLDER, "a file where the journal's folder would be");
    const RunRecord record = run();
    EXPECT_TRUE(record.finished());
    EXPECT_EQ(record.stats()->new_, 2);
    std::size_t said = 0;
    // Each bool adds 0 or 1, counting the lines that give this warning.
    for (const std::string& line : record.texts("log")) said += line.starts_with("⚠️ 运行记录无法写入备份盘，备份照常进行：");
    EXPECT_EQ(said, 1u);
    EXPECT_EQ(read_tree(dst_ / "mirror"), (std::map<std::string, std::string>{{"a.txt", "1"}, {"b.txt", "2"}}));
}

}  // namespace
