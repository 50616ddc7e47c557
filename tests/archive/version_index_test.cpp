// The version index and the backup "as of" a time, from roots built file by file and journals
// written record by record: runs at chosen times, a run killed half-way, archives from before
// the journal with their "_N" names, and a root with only new_only/.
#include <gtest/gtest.h>

#include "archive/as_of.h"
#include "archive/root_reader.h"
#include "backup_fixture.h"
#include "common/value_error.h"
#include "test_names.h"

using namespace tamsel;
using namespace tamsel::archive;
using namespace tamsel::testing;
using Tree = std::map<std::string, std::string>;

namespace {

// A backup root: its copies and its journal.
struct Scenario {
    // Each copy is a root-relative location, its content and its local modification time.
    std::vector<RootFile> copies;
    // Records in the order written: local time, run id and the record itself.
    std::vector<Entry> journal;
};

// Four runs with a journal: a.txt made, changed twice (twice on 05-02), b.txt deleted, and a
// last run killed just after it copied c.txt.
const Scenario JOURNALLED{
    {
        {"mirror/a.txt", "v3", "2024-05-02 14:00:00"},
        {"mirror/c.txt", "c", "2024-05-03 09:00:00"},
        {"archive/changed/2024-05-02/a.txt", "v1", "2024-05-01 09:00:00"},
        {"archive/changed/2024-05-02/a_1.txt", "v2", "2024-05-02 09:00:00"},
        {"archive/deleted/2024-05-02/b.txt", "b", "2024-04-30 08:00:00"},
    },
    {
        {"2024-05-01 10:00:00", "r1", run_start()},
        {"2024-05-01 10:00:00", "r1", file_new("a.txt")},
        {"2024-05-01 10:00:01", "r1", file_new("b.txt")},
        {"2024-05-01 10:00:02", "r1", journal::RunEnd{"completed", 2, 2, 0, 0, 0, 0}},
        {"2024-05-02 10:00:00", "r2", run_start()},
        {"2024-05-02 10:00:00", "r2", file_update("a.txt", "archive/changed/2024-05-02/a.txt")},
        {"2024-05-02 15:00:00", "r3", run_start()},
        {"2024-05-02 15:00:00", "r3", file_update("a.txt", "archive/changed/2024-05-02/a_1.txt")},
        {"2024-05-02 15:00:01", "r3", file_delete("b.txt", "archive/deleted/2024-05-02/b.txt")},
        {"2024-05-03 10:00:00", "r4", run_start()},
        {"2024-05-03 10:00:05", "r4", file_new("c.txt")},
    },
};

// Archives from before the journal: day folders, "_N" names (one a user's own file called
// notes_1.txt), a partial copy, a mirror file with no history.
const Scenario UNRECORDED{
    {
        {"archive/changed/2024-05-02/a.txt", "v1", "2024-05-01 09:00:00"},
        {"archive/changed/2024-05-02/a_1.txt", "v2", "2024-05-02 08:00:00"},
        {"mirror/a.txt", "v3", "2024-05-02 12:00:00"},
        {"archive/changed/2024-05-02/notes_1.txt", "n", "2024-04-25 00:00:00"},
        {"archive/changed/2024-05-02/.tamsel-partial-0123456789abcdef.tmp", "half", "2024-05-02 00:00:00"},
        {"archive/deleted/2024-05-01/old.txt", "old", "2024-04-20 00:00:00"},
        {"mirror/plain.txt", "p", "2024-04-01 00:00:00"},
        {"archive/changed/2024-05-03/d/data.tar.gz", "d1", "2024-05-01 00:00:00"},
        {"archive/changed/2024-05-03/d/data.tar_1.gz", "d2", "2024-05-02 00:00:00"},
        {"mirror/d/data.tar.gz", "d3", "2024-05-03 08:00:00"},
    },
    {},
};

// A killed run's last moments went unrecorded: the record of arrival the journal still holds
// for the mirror belongs to the copy that was replaced, not to the newer one.
const Scenario LOST_LAST_RECORD{
    {
        {"archive/changed/2024-05-02/a.txt", "v1", "2024-05-01 09:00:00"},
        {"mirror/a.txt", "v2", "2024-05-02 09:30:00"},
    },
    {
        {"2024-05-01 10:00:00", "r1", run_start()},
        {"2024-05-01 10:00:00", "r1", file_new("a.txt")},
        {"2024-05-02 10:00:00", "r2", run_start()},
    },
};

// Only new_only copies, with no mirror and no journal.
const Scenario NEW_ONLY{
    {
        {"new_only/x.txt", "x", "2024-05-01 00:00:00"},
        {"new_only/sub/y.txt", "y", "2024-05-03 00:00:00"},
    },
    {},
};

class ScenarioRoot : public BackupRootTest {
protected:
    // Copies are written first, then the journal, which may be empty.
    void build(const Scenario& scenario) const {
        write_copies(scenario.copies);
        write_journal(scenario.journal);
    }
};

struct AsOfCase {
    const Scenario* scenario;
    std::optional<std::string> local;  // none: now
    Tree expected;
};

class AsOf : public ScenarioRoot, public ::testing::WithParamInterface<AsOfCase> {};

// restored_as_of restores into the target and returns what landed there as a map of path to
// content.
TEST_P(AsOf, RestoresWhatTheBackupHeldAtThatMoment) {
    build(*GetParam().scenario);
    EXPECT_EQ(restored_as_of(GetParam().local), GetParam().expected);
}

std::string case_name(const ::testing::TestParamInfo<AsOfCase>& info) {
    // Each instantiation uses distinct times, so the time alone is enough to name a case.
    return info.param.local ? test_name(*info.param.local) : "Now";
}

// A record's time counts as reached at that very second, so at 10:00:00 a.txt exists as v1, the
// copy later archived on 05-02. From r2's update at 05-02 10:00 it is v2, and from r3 at 15:00 it
// is v3. b.txt goes at 15:00:01. c.txt appears at 10:00:05 even though the killed run r4 left no
// end record.
INSTANTIATE_TEST_SUITE_P(
    Journalled, AsOf,
    ::testing::Values(AsOfCase{&JOURNALLED, "2024-05-01 09:59:59", {}},
                      AsOfCase{&JOURNALLED, "2024-05-01 10:00:00", {{"a.txt", "v1"}}},
                      AsOfCase{&JOURNALLED, "2024-05-01 10:00:01", {{"a.txt", "v1"}, {"b.txt", "b"}}},
                      AsOfCase{&JOURNALLED, "2024-05-02 12:00:00", {{"a.txt", "v2"}, {"b.txt", "b"}}},
                      AsOfCase{&JOURNALLED, "2024-05-02 15:00:00", {{"a.txt", "v3"}, {"b.txt", "b"}}},
                      AsOfCase{&JOURNALLED, "2024-05-02 15:00:01", {{"a.txt", "v3"}}},
                      AsOfCase{&JOURNALLED, "2024-05-03 10:00:04", {{"a.txt", "v3"}}},
                      AsOfCase{&JOURNALLED, "2024-05-03 10:00:05", {{"a.txt", "v3"}, {"c.txt", "c"}}},
                      AsOfCase{&JOURNALLED, std::nullopt, {{"a.txt", "v3"}, {"c.txt", "c"}}}),
    case_name);

// With no journal, times come from modification times and day folders. At 04-21, a.txt's oldest
// copy (modified 05-01) does not exist yet, while old.txt does. notes_1.txt is a file of its own:
// present on 05-01 and absent from 05-02 09:00. data.tar_1.gz is numbered before the last
// extension. d1 holds until 05-03 even though d2 was modified on 05-02, because both were archived
// in the 05-03 day folder. The partial copy never appears.
INSTANTIATE_TEST_SUITE_P(
    Unrecorded, AsOf,
    ::testing::Values(
        AsOfCase{&UNRECORDED, "2024-04-21 00:00:00", {{"old.txt", "old"}, {"plain.txt", "p"}}},
        AsOfCase{&UNRECORDED,
                 "2024-05-01 12:00:00",
                 {{"a.txt", "v1"}, {"notes_1.txt", "n"}, {"plain.txt", "p"}, {"d/data.tar.gz", "d1"}}},
        AsOfCase{&UNRECORDED, "2024-05-02 09:00:00", {{"a.txt", "v2"}, {"plain.txt", "p"}, {"d/data.tar.gz", "d1"}}},
        AsOfCase{&UNRECORDED, "2024-05-02 13:00:00", {{"a.txt", "v3"}, {"plain.txt", "p"}, {"d/data.tar.gz", "d1"}}},
        AsOfCase{&UNRECORDED, "2024-05-03 07:00:00", {{"a.txt", "v3"}, {"plain.txt", "p"}, {"d/data.tar.gz", "d2"}}},
        AsOfCase{&UNRECORDED, "2024-05-03 12:00:00", {{"a.txt", "v3"}, {"plain.txt", "p"}, {"d/data.tar.gz", "d3"}}},
        AsOfCase{&UNRECORDED, std::nullopt, {{"a.txt", "v3"}, {"plain.txt", "p"}, {"d/data.tar.gz", "d3"}}}),
    case_name);

// r2 started but left no update record. Even so, v1 is still the answer at 05-02 09:00, and v2 is
// the answer from r2's start at 10:00.
INSTANTIATE_TEST_SUITE_P(LostLastRecord, AsOf,
                         ::testing::Values(AsOfCase{&LOST_LAST_RECORD, "2024-05-01 09:59:59", {}},
                                           AsOfCase{&LOST_LAST_RECORD, "2024-05-01 12:00:00", {{"a.txt", "v1"}}},
                                           AsOfCase{&LOST_LAST_RECORD, "2024-05-02 09:00:00", {{"a.txt", "v1"}}},
                                           AsOfCase{&LOST_LAST_RECORD, "2024-05-02 10:00:00", {{"a.txt", "v2"}}}),
                         case_name);

// y.txt, modified on 05-03, is not there yet at 05-02.
INSTANTIATE_TEST_SUITE_P(NewOnly, AsOf,
                         ::testing::Values(AsOfCase{&NEW_ONLY, "2024-05-02 00:00:00", {{"x.txt", "x"}}},
                                           AsOfCase{&NEW_ONLY, std::nullopt, {{"x.txt", "x"}, {"sub/y.txt", "y"}}}),
                         case_name);

// Each of a.txt's versions runs from the record that brought it in to the record that replaced it,
// exact to the second, and the mirror copy has no end. The size 2 is the length of "v1".
TEST_F(ScenarioRoot, RecordedVersionsCarryTheirRecordedTimesOldestFirst) {
    build(JOURNALLED);
    const VersionIndex versions = index();
    const VersionIndex::File* a = versions.find("a.txt");
    ASSERT_NE(a, nullptr);
    const auto exact = [](const char* local) { return Moment{ms_of(local), false}; };
    const std::vector<Version> expected{
        {"archive/changed/2024-05-02/a.txt", Area::changed, 2, ms_of("2024-05-01 09:00:00") / 1000,
         exact("2024-05-01 10:00:00"), exact("2024-05-02 10:00:00"), true},
        {"archive/changed/2024-05-02/a_1.txt", Area::changed, 2, ms_of("2024-05-02 09:00:00") / 1000,
         exact("2024-05-02 10:00:00"), exact("2024-05-02 15:00:00"), true},
        {"mirror/a.txt", Area::mirror, 2, ms_of("2024-05-02 14:00:00") / 1000, exact("2024-05-02 15:00:00"),
         std::nullopt, true},
    };
    EXPECT_EQ(a->second, expected);
    // A deleted file's last version ends at its delete record.
    EXPECT_EQ(versions.find("b.txt")->second.back().until, exact("2024-05-02 15:00:01"));
    // The empty path, meaning the root, counts as a folder.
    EXPECT_TRUE(versions.is_folder(""));
    EXPECT_FALSE(versions.is_folder("a.txt"));
}

// Without a journal, "_1" orders a day's copies after the plain name, and times come from day
// folders and mtimes, so every time here is day-only.
TEST_F(ScenarioRoot, NumberedNamesOrderADaysCopiesAndDayOnlyTimesAreMarked) {
    build(UNRECORDED);
    const VersionIndex versions = index();
    std::vector<std::string> locations;
    for (const Version& version : versions.find("a.txt")->second) locations.push_back(version.location);
    EXPECT_EQ(locations, (std::vector<std::string>{"archive/changed/2024-05-02/a.txt",
                                                   "archive/changed/2024-05-02/a_1.txt", "mirror/a.txt"}));
    const std::vector<Version>& a = versions.find("a.txt")->second;
    // The oldest copy has no known start.
    EXPECT_FALSE(a[0].from);
    EXPECT_EQ(a[0].until, (Moment{ms_of("2024-05-02 08:00:00"), true}));  // not before its successor was written
    EXPECT_EQ(a[1].from, a[0].until);
    // The mirror copy starts at its own modification time.
    EXPECT_EQ(a[2].from, (Moment{ms_of("2024-05-02 12:00:00"), true}));
    // notes_1.txt stays one file with one version, not a second version of notes.txt.
    EXPECT_EQ(versions.find("notes_1.txt")->second.size(), 1u);
    // old.txt ends where its deleted day folder, 05-01, begins.
    EXPECT_EQ(versions.find("old.txt")->second[0].until, (Moment{ms_of("2024-05-01 00:00:00"), true}));
    // The five files are a.txt, notes_1.txt, old.txt, plain.txt and d/data.tar.gz.
    EXPECT_EQ(versions.files().size(), 5u);  // the partial copy is nobody's version

    EXPECT_EQ(select_as_of(versions, "", ms_of("2024-05-01 12:00:00")).undated, 1u);  // plain.txt
    EXPECT_EQ(select_as_of(versions, "", std::nullopt).undated, 0u);
}

// gone.txt has a new_only copy from 04-01 and a deleted archive modified on 04-02. As of 04-15 the
// archived "late" copy comes back, and as of now nothing does, because the mirror deleted the
// file. The new_only copy is still listed as the oldest version.
TEST_F(BackupRootTest, ANewOnlyCopyNeverBringsBackAFileTheMirrorDeleted) {
    write_copies({
        {"new_only/gone.txt", "early", "2024-04-01 00:00:00"},
        {"archive/deleted/2024-05-01/gone.txt", "late", "2024-04-02 00:00:00"},
    });
    EXPECT_EQ(restored_as_of("2024-04-15 00:00:00"), (Tree{{"gone.txt", "late"}}));
    EXPECT_EQ(restored_as_of(std::nullopt), Tree{});
    const VersionIndex versions = index();
    EXPECT_EQ(versions.find("gone.txt")->second.front().area, Area::new_only);
}

TEST_F(BackupRootTest, AnUnreadableRootIsRefusedWithItsName) {
    try {
        // A missing root throws a ValueError that names the root; if the call returns instead,
        // FAIL ends the test.
        index_backup_root(root_ / "missing");
        FAIL() << "indexed a missing root";
    } catch (const ValueError& e) {
        EXPECT_EQ(std::string(e.what()), "无法读取备份根目录：" + (root_ / "missing").string());
    }
}

}  // namespace
