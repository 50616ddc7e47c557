/*
 * Builds a VersionIndex from the copies found on disk and the journal's records. add_copy collects
 * copies; add_record replays records in order, tracking when each path entered the mirror or
 * new-only area and matching update and delete records to the archived copy each names. Copies
 * must be added before the records that describe them, since matching only looks among copies
 * already added. finish names unmatched archived copies by their numbered names, groups copies by
 * file, and orders each group into a timeline (new-only first, archived by day, mirror last). It
 * then fills each version's from and until moments, borrowing from neighbours where records are
 * missing.
 */
#include "archive/index_builder.h"

#include <algorithm>
#include <tuple>

#include "archive/archive_names.h"
#include "archive/local_day.h"
#include "common/overloaded.h"

namespace tamsel::archive {

namespace {

std::string_view parent_of(std::string_view rel) {
    const std::size_t slash = rel.rfind('/');
    // "a/b.txt" gives "a"; "b.txt" gives an empty parent.
    return slash == std::string_view::npos ? std::string_view() : rel.substr(0, slash);
}

std::string_view name_of(std::string_view rel) {
    const std::size_t slash = rel.rfind('/');
    return slash == std::string_view::npos ? rel : rel.substr(slash + 1);
}

std::string join(std::string_view parent, std::string_view name) {
    std::string rel(parent);
    if (!rel.empty()) rel += '/';
    rel += name;
    return rel;
}

// The place of an archive copy at `rel` among the copies of `path` moved into its folder on
// one day: 0 for the name itself, i for "{stem}_{i}{suffix}"; nothing when the copy can't
// belong to `path` at all.
std::optional<std::uint64_t> number_as_copy_of(std::string_view rel, std::string_view path) {
    // A copy can belong to `path` only in the same folder.
    if (parent_of(rel) != parent_of(path)) return std::nullopt;
    if (name_of(rel) == name_of(path)) return 0;
    const std::optional<NumberedName> numbered = base_of_numbered_name(name_of(rel));
    // Otherwise it is numbered copy `number` only when base_of_numbered_name yields the path's own
    // name as its base.
    if (numbered && numbered->base == name_of(path)) return numbered->number;
    return std::nullopt;
}

// New-only copies first, then the archived ones, then the mirror copy.
int timeline_rank(Area area) { return area == Area::new_only ? 0 : area == Area::mirror ? 2 : 1; }

}  // namespace

void VersionIndexBuilder::add_copy(Area area, std::string_view day, std::string_view rel, std::int64_t size,
                                   std::int64_t mtime) {
    Copy copy;
    copy.area = area;
    // Only archived copies keep a day, so current copies are keyed with an empty day, as
    // location_of ignores it for them.
    copy.day = is_archived(area) ? day : std::string_view();
    copy.rel = rel;
    copy.size = size;
    copy.mtime = mtime;
    copies_.push_back(std::move(copy));
    // Any new copy invalidates the sorted order find_copy relies on.
    sorted_for_lookup_ = false;
}

void VersionIndexBuilder::add_record(const journal::Record& record) {
    // A run's start records whether that run was new-only. File changes are read against it, and
    // every other record is ignored.
    std::visit(Overloaded{
                   [&](const journal::RunStart& start) { new_only_runs_[record.run] = start.mode == "new_only"; },
                   [&](const journal::FileChange& change) { add_file_change(record, change); },
                   [](const auto&) {},
               },
               record.body);
}

void VersionIndexBuilder::add_file_change(const journal::Record& record, const journal::FileChange& change) {
    const auto run = new_only_runs_.find(record.run);
    // A change from a run whose start was never seen is treated as a mirror change.
    const bool new_only = run != new_only_runs_.end() && run->second;
    if (change.op == "new") {
        (new_only ? new_only_entries_ : mirror_entries_)[change.path] = record.t_ms;
        return;
    }
    const bool replaced = change.op == "update";
    // Operations other than new, update and delete change nothing.
    if (!replaced && change.op != "delete") return;
    // Looked up before the map is updated below, so it holds when the replaced or deleted contents
    // entered the mirror.
    const auto current = mirror_entries_.find(change.path);
    const std::optional<ArchivedPlace> place = change.archive ? archived_place(*change.archive) : std::nullopt;
    // The record names its archive location; it only fits a copy already added with exactly that
    // area, day and relative path.
    Copy* copy = place ? find_copy(place->area, place->day, place->rel) : nullptr;
    const std::optional<std::uint64_t> number = copy ? number_as_copy_of(copy->rel, change.path) : std::nullopt;
    // A record only describes a copy that fits it: the right archive, the same folder, its name.
    if (number && replaced == (copy->area == Area::changed)) {
        copy->recorded = true;
        copy->number = *number;
        // Left empty when the copy bears the path's own name (number 0).
        copy->path = *number == 0 ? std::string() : change.path;
        copy->entered = current != mirror_entries_.end() ? std::optional(current->second) : std::nullopt;
        copy->left = record.t_ms;
    }
    if (replaced) {
        // An update puts new contents in the mirror at this record's time; a delete ends the
        // path's mirror entry.
        mirror_entries_[change.path] = record.t_ms;
    } else if (current != mirror_entries_.end()) {
        mirror_entries_.erase(current);
    }
}

namespace {

auto lookup_key(Area area, std::string_view day, std::string_view rel) { return std::tuple(area, day, rel); }

}  // namespace

void VersionIndexBuilder::sort_for_lookup() {
    // Sorting is lazy: lookups reuse one sort until the next add_copy.
    if (sorted_for_lookup_) return;
    std::sort(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
        return lookup_key(a.area, a.day, a.rel) < lookup_key(b.area, b.day, b.rel);
    });
    sorted_for_lookup_ = true;
}

VersionIndexBuilder::Copy* VersionIndexBuilder::find_copy(Area area, std::string_view day, std::string_view rel) {
    sort_for_lookup();
    const auto key = lookup_key(area, day, rel);
    // Binary search by (area, day, rel), the same key the sort used.
    const auto found = std::lower_bound(copies_.begin(), copies_.end(), key, [](const Copy& copy, const auto& wanted) {
        return lookup_key(copy.area, copy.day, copy.rel) < wanted;
    });
    return found != copies_.end() && lookup_key(found->area, found->day, found->rel) == key ? &*found : nullptr;
}

// An unmatched archived copy with a numbered name becomes a version of its base name only when a
// copy with that base name lies in the same area and day folder. For example, "a/b_1.txt" next to
// "a/b.txt" gets path "a/b.txt" and number 1.
void VersionIndexBuilder::name_by_numbering(Copy& copy) {
    const std::optional<NumberedName> numbered = base_of_numbered_name(name_of(copy.rel));
    if (!numbered) return;
    std::string base = join(parent_of(copy.rel), numbered->base);
    if (find_copy(copy.area, copy.day, base) == nullptr) return;
    // Only path and number change, not area, day or rel, so the lookup order stays valid during
    // finish's loop.
    copy.path = std::move(base);
    copy.number = numbered->number;
}

// Cached per (day, offset), since many copies share a day and each needs the same local
// conversion.
std::int64_t VersionIndexBuilder::day_start(std::string_view day, int days_later) {
    const auto key = std::pair(std::string(day), days_later);
    const auto known = day_starts_.find(key);
    if (known != day_starts_.end()) return known->second;
    return day_starts_.emplace(key, local_day_start_ms(day, days_later)).first->second;
}

namespace {

Version version_of(const std::string& location, Area area, std::int64_t size, std::int64_t mtime) {
    Version version;
    version.location = location;
    version.area = area;
    version.size = size;
    version.mtime = mtime;
    return version;
}

}  // namespace

Version VersionIndexBuilder::archived_version(const Copy& copy) {
    Version version = version_of(location_of(copy.area, copy.day, copy.rel), copy.area, copy.size, copy.mtime);
    if (!copy.recorded) {
        // Without a record, the copy is only known to have left on its archive day: until is that
        // day's start, marked day-only.
        version.until = Moment{day_start(copy.day), true};
        return version;
    }
    // A matched record gives the exact time the copy left.
    version.until = Moment{copy.left, false};
    if (copy.entered) version.from = Moment{*copy.entered, false};
    version.entry_recorded = copy.entered.has_value();
    return version;
}

Version VersionIndexBuilder::current_version(const Copy& copy) const {
    Version version = version_of(location_of(copy.area, {}, copy.rel), copy.area, copy.size, copy.mtime);
    // A current copy's rel is its path, so it is looked up in the entry map of its own area.
    const auto& entries = copy.area == Area::mirror ? mirror_entries_ : new_only_entries_;
    if (const auto entry = entries.find(copy.rel); entry != entries.end()) {
        version.from = Moment{entry->second, false};
        version.entry_recorded = true;
    }
    return version;
}

namespace {

// Of two copies archived on one day, one replaced and one deleted, whether the replaced one left
// first: by their recorded times, else by their modification times (a later copy was written later).
bool replaced_left_first(const auto& replaced, const auto& deleted) {
    // Ties go to the replaced copy.
    if (replaced.recorded && deleted.recorded) return replaced.left <= deleted.left;
    return replaced.mtime <= deleted.mtime;
}

// The archived copies of one file in the order they left the mirror. They come sorted by day,
// then replaced before deleted, each by number; on one day the two chains meet by the time
// each copy left.
template <typename Copies>
void merge_days(Copies begin, Copies end, std::vector<decltype(&*begin)>& ordered) {
    for (Copies day_begin = begin; day_begin != end;) {
        // Within a file's archived range, copies come sorted by day, so each day is one contiguous
        // run.
        const Copies day_end = std::find_if(day_begin, end, [&](const auto& c) { return c.day != day_begin->day; });
        // Within a day, changed sorts before deleted, so the first deleted copy splits the day
        // into the two chains.
        const Copies deleted = std::find_if(day_begin, day_end, [](const auto& c) { return c.area == Area::deleted; });
        Copies replaced_it = day_begin;
        Copies deleted_it = deleted;
        // A two-way merge; each chain is already in number order.
        while (replaced_it != deleted || deleted_it != day_end) {
            const bool take_replaced =
                deleted_it == day_end || (replaced_it != deleted && replaced_left_first(*replaced_it, *deleted_it));
            ordered.push_back(&*(take_replaced ? replaced_it++ : deleted_it++));
        }
        day_begin = day_end;
    }
}

}  // namespace

std::vector<Version> VersionIndexBuilder::versions_of(Copies begin, Copies end) {
    std::vector<Version> versions;
    // New-only has rank 0, so such a copy sorts first and is taken as the file's first version.
    if (begin->area == Area::new_only) versions.push_back(current_version(*begin++));
    // Mirror has rank 2, so it ends the group and everything before it is archived.
    const Copies mirror = std::find_if(begin, end, [](const Copy& c) { return c.area == Area::mirror; });
    std::vector<const Copy*> ordered;
    merge_days(begin, mirror, ordered);
    if (mirror != end) ordered.push_back(&*mirror);
    std::vector<Version> timeline;
    timeline.reserve(ordered.size());
    for (const Copy* copy : ordered) timeline.push_back(is_archived(copy->area) ? archived_version(*copy) : current_version(*copy));
    settle_times(timeline, ordered);
    versions.insert(versions.end(), std::make_move_iterator(timeline.begin()), std::make_move_iterator(timeline.end()));
    return versions;
}

void VersionIndexBuilder::settle_times(std::vector<Version>& timeline, const std::vector<const Copy*>& copies) {
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        Version& version = timeline[i];
        const bool has_next = i + 1 < timeline.size();
        // A changed copy known only by day, with a later version, gets the next version's mtime
        // (seconds, hence × 1000) as its leaving time, clamped to its archive day. An mtime before
        // the day gives the day's start; one after gives its last second, the next day's start
        // minus 1000 ms. max keeps that bound from falling below start.
        if (has_next && version.area == Area::changed && version.until->day_only) {
            const std::int64_t start = version.until->t_ms;
            const std::int64_t last_second = std::max(start, day_start(copies[i]->day, 1) - 1000);
            version.until->t_ms = std::clamp(timeline[i + 1].mtime * 1000, start, last_second);
        }
        if (i == 0) continue;
        Version& previous = timeline[i - 1];
        // A recorded entry before the previous copy left is that copy's own: the record of
        // its replacement was lost (the last moments of a killed run).
        if (version.entry_recorded && previous.until && version.from->t_ms < previous.until->t_ms) {
            // It passes to the previous version only when that version has no recorded entry and
            // the time is not earlier than that version's from.
            if (!previous.entry_recorded && (!previous.from || previous.from->t_ms <= version.from->t_ms)) {
                previous.from = version.from;
                previous.entry_recorded = true;
            }
            version.from.reset();
            version.entry_recorded = false;
        }
        // Otherwise a version begins when the one before it left; the first version keeps only its
        // own from.
        if (!version.from) version.from = previous.until;
    }
}

VersionIndex VersionIndexBuilder::finish() {
    // name_by_numbering looks up copies, so the lookup sort must come first.
    sort_for_lookup();
    for (Copy& copy : copies_) {
        if (is_archived(copy.area) && !copy.recorded) name_by_numbering(copy);
    }
    // Groups copies by file, then by rank, day, area and number: the order versions_of and
    // merge_days expect.
    std::sort(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
        return std::tuple(std::string_view(a.file()), timeline_rank(a.area), std::string_view(a.day), a.area, a.number) <
               std::tuple(std::string_view(b.file()), timeline_rank(b.area), std::string_view(b.day), b.area, b.number);
    });
    VersionIndex::Files files;
    for (auto begin = copies_.cbegin(); begin != copies_.cend();) {
        // Each file's copies are contiguous after the sort, so the group ends at the first copy of
        // another file.
        const auto end = std::find_if(begin, copies_.cend(), [&](const Copy& c) { return c.file() != begin->file(); });
        files.emplace_hint(files.end(), begin->file(), versions_of(begin, end));
        begin = end;
    }
    // The copies are released and the sorted flag cleared; the journal maps are left as they are.
    copies_ = {};
    sorted_for_lookup_ = false;
    return VersionIndex(std::move(files));
}

}  // namespace tamsel::archive
