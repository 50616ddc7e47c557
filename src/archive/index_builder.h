#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "archive/version_index.h"
#include "engine/journal_format.h"

namespace tamsel::archive {

// Builds a VersionIndex from the copies a backup root holds and the records of its journal:
// every copy first, then the records in journal order, then finish(). No file is read here.
//
// Times: a copy the journal names keeps the times of its records: it entered the mirror with
// the record that brought it in (new or update) and left with the one that moved it to the
// archive path the record names. A copy without records (archived before the journal, or in
// the last moments of a killed run) left the mirror at local midnight starting the day of its
// archive folder, marked day-only; a replaced copy stays at least until its successor's
// modification time within that day, since the successor can't have come in before it was
// written. A copy without an entry record entered when the version before it left, or at an
// unknown time when it is the first.
//
// Names: in a dated folder "{stem}_{i}{suffix}" is a later copy of "{stem}{suffix}" from the
// same day when that name is in the folder too; the journal's archive path, when it fits
// the copy, decides instead.
class VersionIndexBuilder {
public:
    // A copy found in `area`, `rel` "/"-separated below the area's folder (below the dated
    // folder `day` in the archives; `day` is unused elsewhere).
    void add_copy(Area area, std::string_view day, std::string_view rel, std::int64_t size, std::int64_t mtime);

    // One record of the journal, in journal order; its times go to the copies added before.
    void add_record(const journal::Record& record);

    VersionIndex finish();

private:
    struct Copy {
        Area area = Area::mirror;
        std::string day;
        std::string rel;
        std::int64_t size = 0;
        std::int64_t mtime = 0;
        std::string path;           // the file it is a copy of, when that is not `rel`
        std::uint64_t number = 0;   // its place among one day's copies of that file: 0, 1, 2, …
        bool recorded = false;      // a journal record moved it to the archive
        std::optional<std::int64_t> entered;
        std::int64_t left = 0;      // when recorded
        const std::string& file() const { return path.empty() ? rel : path; }
    };
    using Copies = std::vector<Copy>::const_iterator;

    void add_file_change(const journal::Record& record, const journal::FileChange& change);
    void sort_for_lookup();
    Copy* find_copy(Area area, std::string_view day, std::string_view rel);
    void name_by_numbering(Copy& copy);
    std::int64_t day_start(std::string_view day, int days_later = 0);
    Version archived_version(const Copy& copy);
    Version current_version(const Copy& copy) const;
    std::vector<Version> versions_of(Copies begin, Copies end);
    void settle_times(std::vector<Version>& timeline, const std::vector<const Copy*>& copies);

    std::vector<Copy> copies_;
    bool sorted_for_lookup_ = false;
    std::unordered_map<std::string, bool> new_only_runs_;             // run id → new_only mode
    std::unordered_map<std::string, std::int64_t> mirror_entries_;    // path → its mirror copy came in
    std::unordered_map<std::string, std::int64_t> new_only_entries_;  // path → its new_only copy came in
    std::map<std::pair<std::string, int>, std::int64_t> day_starts_;  // local midnights, each worked out once
};

}  // namespace tamsel::archive
