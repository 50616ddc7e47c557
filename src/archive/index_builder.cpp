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
    if (parent_of(rel) != parent_of(path)) return std::nullopt;
    if (name_of(rel) == name_of(path)) return 0;
    const std::optional<NumberedName> numbered = base_of_numbered_name(name_of(rel));
    if (numbered && numbered->base == name_of(path)) return numbered->number;
    return std::nullopt;
}

}  // namespace

struct VersionIndexBuilder::Placed {
    std::string path;
    Version version;
    std::string day;
    std::uint64_t number = 0;
};

void VersionIndexBuilder::add_copy(Area area, std::string_view day, std::string_view rel, std::int64_t size,
                                   std::int64_t mtime) {
    copies_.push_back(Copy{area, std::string(is_archived(area) ? day : std::string_view()), std::string(rel), size, mtime});
}

void VersionIndexBuilder::add_record(const journal::Record& record) {
    std::visit(Overloaded{
                   [&](const journal::RunStart& start) { new_only_runs_[record.run] = start.mode == "new_only"; },
                   [&](const journal::FileChange& change) { add_file_change(record, change); },
                   [](const auto&) {},
               },
               record.body);
}

void VersionIndexBuilder::add_file_change(const journal::Record& record, const journal::FileChange& change) {
    const auto run = new_only_runs_.find(record.run);
    const bool new_only = run != new_only_runs_.end() && run->second;
    if (change.op == "new") {
        (new_only ? new_only_entries_ : mirror_entries_)[change.path] = record.t_ms;
        return;
    }
    if (change.op != "update" && change.op != "delete") return;
    std::optional<std::int64_t> entered;
    if (const auto current = mirror_entries_.find(change.path); current != mirror_entries_.end()) {
        entered = current->second;
    }
    const bool replaced = change.op == "update";
    if (change.archive) exits_[*change.archive] = RecordedExit{change.path, replaced, entered, record.t_ms};
    if (replaced) {
        mirror_entries_[change.path] = record.t_ms;
    } else {
        mirror_entries_.erase(change.path);
    }
}

namespace {

auto copy_key(Area area, std::string_view day, std::string_view rel) { return std::tuple(area, day, rel); }

}  // namespace

bool VersionIndexBuilder::holds_archived(Area area, std::string_view day, std::string_view rel) const {
    const auto key = copy_key(area, day, rel);
    const auto found = std::lower_bound(copies_.begin(), copies_.end(), key, [](const Copy& copy, const auto& wanted) {
        return copy_key(copy.area, copy.day, copy.rel) < wanted;
    });
    return found != copies_.end() && copy_key(found->area, found->day, found->rel) == key;
}

std::int64_t VersionIndexBuilder::day_start(std::string_view day, int days_later) {
    const auto key = std::pair(std::string(day), days_later);
    const auto known = day_starts_.find(key);
    if (known != day_starts_.end()) return known->second;
    return day_starts_.emplace(key, local_day_start_ms(day, days_later)).first->second;
}

Version VersionIndexBuilder::version_of(const Copy& copy) {
    Version version;
    version.location = location_of(copy.area, copy.day, copy.rel);
    version.area = copy.area;
    version.size = copy.size;
    version.mtime = copy.mtime;
    return version;
}

VersionIndexBuilder::Placed VersionIndexBuilder::place_archived(const Copy& copy) {
    Placed placed{{}, version_of(copy), copy.day};
    if (const auto found = exits_.find(placed.version.location); found != exits_.end()) {
        const RecordedExit& exit = found->second;
        const std::optional<std::uint64_t> number = number_as_copy_of(copy.rel, exit.path);
        if (number && exit.replaced == (copy.area == Area::changed)) {
            placed.path = exit.path;
            placed.number = *number;
            placed.version.until = Moment{exit.left, false};
            if (exit.entered) placed.version.from = Moment{*exit.entered, false};
            placed.version.entry_recorded = exit.entered.has_value();
            return placed;
        }
    }
    placed.version.until = Moment{day_start(copy.day), true};
    const std::optional<NumberedName> numbered = base_of_numbered_name(name_of(copy.rel));
    std::string base = numbered ? join(parent_of(copy.rel), numbered->base) : std::string();
    if (numbered && holds_archived(copy.area, copy.day, base)) {
        placed.path = std::move(base);
        placed.number = numbered->number;
    } else {
        placed.path = copy.rel;
    }
    return placed;
}

VersionIndexBuilder::Placed VersionIndexBuilder::place_current(const Copy& copy) const {
    Placed placed{copy.rel, version_of(copy), {}};
    const auto& entries = copy.area == Area::mirror ? mirror_entries_ : new_only_entries_;
    if (const auto entry = entries.find(copy.rel); entry != entries.end()) {
        placed.version.from = Moment{entry->second, false};
        placed.version.entry_recorded = true;
    }
    return placed;
}

namespace {

// Of two copies archived on one day, one replaced and one deleted, whether the replaced one left
// first: by their recorded times, else by their modification times (a later copy was written later).
bool replaced_left_first(const Version& replaced, const Version& deleted) {
    if (!replaced.until->day_only && !deleted.until->day_only) return replaced.until->t_ms <= deleted.until->t_ms;
    return replaced.mtime <= deleted.mtime;
}

}  // namespace

void VersionIndexBuilder::order_archived(std::vector<Placed>& archived) {
    std::sort(archived.begin(), archived.end(), [](const Placed& a, const Placed& b) {
        return std::tuple(std::string_view(a.day), a.version.area, a.number) <
               std::tuple(std::string_view(b.day), b.version.area, b.number);
    });
    std::vector<Placed> ordered;
    ordered.reserve(archived.size());
    for (auto day_begin = archived.begin(); day_begin != archived.end();) {
        const auto day_end = std::find_if(day_begin, archived.end(), [&](const Placed& p) { return p.day != day_begin->day; });
        const auto deleted = std::find_if(day_begin, day_end, [](const Placed& p) { return p.version.area == Area::deleted; });
        // Each chain is in its own order already; they meet by the time each copy left.
        auto replaced_it = day_begin;
        auto deleted_it = deleted;
        while (replaced_it != deleted || deleted_it != day_end) {
            const bool take_replaced =
                deleted_it == day_end || (replaced_it != deleted && replaced_left_first(replaced_it->version, deleted_it->version));
            ordered.push_back(std::move(take_replaced ? *replaced_it++ : *deleted_it++));
        }
        day_begin = day_end;
    }
    archived = std::move(ordered);
}

void VersionIndexBuilder::settle_times(std::vector<Placed>& timeline) {
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        Version& version = timeline[i].version;
        const bool has_next = i + 1 < timeline.size();
        if (has_next && version.area == Area::changed && version.until->day_only) {
            const std::int64_t start = version.until->t_ms;
            const std::int64_t last_second = std::max(start, day_start(timeline[i].day, 1) - 1000);
            version.until->t_ms = std::clamp(timeline[i + 1].version.mtime * 1000, start, last_second);
        }
        if (i == 0) continue;
        Version& previous = timeline[i - 1].version;
        // A recorded entry before the previous copy left is that copy's own: the record of
        // its replacement was lost (the last moments of a killed run).
        if (version.entry_recorded && previous.until && version.from->t_ms < previous.until->t_ms) {
            if (!previous.entry_recorded && (!previous.from || previous.from->t_ms <= version.from->t_ms)) {
                previous.from = version.from;
                previous.entry_recorded = true;
            }
            version.from.reset();
            version.entry_recorded = false;
        }
        if (!version.from) version.from = previous.until;
    }
}

VersionIndex VersionIndexBuilder::finish() {
    std::sort(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
        return copy_key(a.area, a.day, a.rel) < copy_key(b.area, b.day, b.rel);
    });
    struct Copies {
        std::vector<Placed> archived;
        std::optional<Placed> mirror;
        std::optional<Placed> new_only;
    };
    std::map<std::string, Copies, std::less<>> by_path;
    for (const Copy& copy : copies_) {
        if (is_archived(copy.area)) {
            Placed placed = place_archived(copy);
            by_path[placed.path].archived.push_back(std::move(placed));
        } else {
            Placed placed = place_current(copy);
            (copy.area == Area::mirror ? by_path[placed.path].mirror : by_path[placed.path].new_only) = std::move(placed);
        }
    }
    copies_ = {};
    VersionIndex::Files files;
    for (auto node = by_path.begin(); node != by_path.end(); node = by_path.erase(node)) {
        Copies& copies = node->second;
        order_archived(copies.archived);
        std::vector<Placed>& timeline = copies.archived;
        if (copies.mirror) timeline.push_back(std::move(*copies.mirror));
        settle_times(timeline);
        std::vector<Version>& versions = files[node->first];
        versions.reserve(timeline.size() + (copies.new_only ? 1 : 0));
        if (copies.new_only) versions.push_back(std::move(copies.new_only->version));
        for (Placed& placed : timeline) versions.push_back(std::move(placed.version));
    }
    return VersionIndex(std::move(files));
}

}  // namespace tamsel::archive
