/*
 * Maps backup areas to their folders, and builds or parses the relative locations of stored files;
 * archived areas add a day folder.
 */
#include "archive/backup_layout.h"

namespace tamsel::archive {

std::string_view area_folder(Area area) {
    switch (area) {
        case Area::mirror:
            return "mirror";
        case Area::new_only:
            return "new_only";
        case Area::changed:
            return "archive/changed";
        case Area::deleted:
            return "archive/deleted";
    }
    return {};
}

std::string location_of(Area area, std::string_view day, std::string_view rel) {
    std::string location(area_folder(area));
    if (is_archived(area)) {
        location += '/';
        location += day;
    }
    location += '/';
    location += rel;
    // For example, changed with rel a/b.txt gives archive/changed/{day}/a/b.txt, while mirror
    // gives mirror/a/b.txt.
    return location;
}

std::optional<ArchivedPlace> archived_place(std::string_view location) {
    for (const Area area : {Area::changed, Area::deleted}) {
        const std::string_view folder = area_folder(area);
        // The 13 covers the slash, the ten-character day, the next slash and at least one
        // character of the path.
        if (!location.starts_with(folder) || location.substr(folder.size()).size() < 13) continue;
        const std::string_view rest = location.substr(folder.size());
        const std::string_view day = rest.substr(1, 10);
        // A prefix match with a malformed day folder is rejected outright instead of being tried
        // as the other area.
        if (rest[0] != '/' || rest[11] != '/' || !is_day_name(day)) return std::nullopt;
        return ArchivedPlace{area, day, rest.substr(12)};
    }
    return std::nullopt;
}

bool is_day_name(std::string_view name) {
    if (name.size() != 10 || name[4] != '-' || name[7] != '-') return false;
    for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (name[at] < '0' || name[at] > '9') return false;
    }
    return true;
}

}  // namespace tamsel::archive
