#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamsel::archive {

// The areas of a backup root a copy can lie in: the current copies of a mirror backup, the
// copies of a new-files-only backup, and the two dated archives a mirror run moves copies into.
enum class Area { mirror, new_only, changed, deleted };

// The folder of an area under the backup root, "/"-separated: "mirror", "new_only",
// "archive/changed", "archive/deleted".
std::string_view area_folder(Area area);

inline bool is_archived(Area area) { return area == Area::changed || area == Area::deleted; }

// Where a copy lies under the backup root, "/"-separated: "mirror/a/b.txt" (`day` unused),
// "archive/changed/2024-05-01/a/b_1.txt".
std::string location_of(Area area, std::string_view day, std::string_view rel);

// The parts of an archive location ("archive/changed/2024-05-01/a/b_1.txt"); nothing for any
// other text.
struct ArchivedPlace {
    Area area;
    std::string_view day;
    std::string_view rel;
};
std::optional<ArchivedPlace> archived_place(std::string_view location);

// "YYYY-MM-DD" with digits where they belong: the name of a run date's archive folder.
bool is_day_name(std::string_view name);

}  // namespace tamsel::archive
