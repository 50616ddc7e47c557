/*
 * Chooses, for each file, which stored version a restore should write, either as of a given moment
 * or as things stand now. It also lists files that are gone from the source. version_at drives
 * both the selection and its undated count, and held_at decides whether a version was present at a
 * moment.
 */
#include "archive/as_of.h"

#include <algorithm>

namespace tamsel::archive {

bool held_at(const Version& version, std::int64_t t_ms) {
    if (version.until && version.until->t_ms <= t_ms) return false;
    if (version.from && version.from->t_ms > t_ms) return false;
    // For example, with mtime 100 s and no recorded arrival, the version is held at 100000 ms but
    // not at 99999 ms.
    return version.entry_recorded || version.mtime * 1000 <= t_ms;
}

const Version* version_at(const std::vector<Version>& versions, std::optional<std::int64_t> t_ms) {
    const auto has_mirror_history = std::any_of(versions.begin(), versions.end(),
                                                [](const Version& v) { return v.area != Area::new_only; });
    // Newest first, so where unknown times let two copies overlap the later one wins.
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        // With mirror history present, new_only copies are skipped; without it every version is
        // new_only and all of them are considered.
        if (has_mirror_history == (it->area == Area::new_only)) continue;
        const bool current = !it->until;
        if (t_ms ? held_at(*it, *t_ms) : current) return &*it;
    }
    return nullptr;
}

AsOfSelection select_as_of(const VersionIndex& index, std::string_view under, std::optional<std::int64_t> t_ms) {
    AsOfSelection selection;
    index.for_each_under(under, [&](const VersionIndex::File& file) {
        const Version* version = version_at(file.second, t_ms);
        if (version == nullptr) return;
        // A version with neither bound was chosen without any recorded time window, so it is
        // counted as undated.
        if (t_ms && !version->from && !version->until) ++selection.undated;
        selection.items.push_back(RestoreItem{file.first, version});
    });
    return selection;
}

bool is_deleted(const std::vector<Version>& versions) {
    const auto in = [&](Area area) {
        return std::any_of(versions.begin(), versions.end(), [&](const Version& v) { return v.area == area; });
    };
    // A copy in mirror/ means the file still exists, whatever deleted copies remain.
    return in(Area::deleted) && !in(Area::mirror);
}

std::vector<RestoreItem> deleted_files(const VersionIndex& index, std::string_view under) {
    std::vector<RestoreItem> items;
    index.for_each_under(under, [&](const VersionIndex::File& file) {
        if (!is_deleted(file.second)) return;
        const auto newest = std::find_if(file.second.rbegin(), file.second.rend(),
                                         [](const Version& v) { return is_archived(v.area); });
        items.push_back(RestoreItem{file.first, &*newest});
    });
    return items;
}

}  // namespace tamsel::archive
