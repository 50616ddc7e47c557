/*
 * Turns a VersionIndex into what the versions window shows: a filtered tree of folders and files,
 * rows for one file's versions, the restore actions to enable and the status texts. build_tree
 * gathers matching files into nested Gathering folders keyed by name. It also records which
 * folders still hold a live file, counting every file whatever the filter, and finish_folder then
 * converts the gathering into sorted TreeNodes. restore_actions and version_item turn the current
 * selection into a restore; the remaining functions format counts, sizes and times.
 */
#include "archive/restore_view.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "archive/as_of.h"
#include "archive/local_day.h"
#include "common/bytes_text.h"
#include "common/local_time.h"
#include "engine/case_fold.h"

namespace tamsel::archive::view {

namespace {

std::vector<std::string_view> names_of(std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        // When no slash is left, npos minus start makes substr take the rest of the path, so "a/b"
        // yields "a" and then "b".
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

// Each name is folded and searched on its own, so a search never matches across a "/"; an empty
// search lets every file through.
bool matches(const std::vector<std::string_view>& names, const std::string& folded_search) {
    if (folded_search.empty()) return true;
    return std::any_of(names.begin(), names.end(), [&](std::string_view name) {
        return fold_case(name).find(folded_search) != std::string::npos;
    });
}

std::string row_text(std::string_view name, bool deleted) {
    std::string text(name);
    if (deleted) text += DELETED_MARK;
    return text;
}

// Folders by name while the tree is gathered; turned into TreeNodes at the end.
struct Gathering {
    std::map<std::string, Gathering, std::less<>> folders;
    std::vector<TreeNode> files;
};

// A folder counts as deleted when no file below it is still in the source, whatever the
// filter shows.
using LiveFolders = std::unordered_set<std::string>;

// Records each ancestor folder of a live file: "a/b/c.txt" adds "a" and "a/b", never the file
// itself or the root.
void add_live_folders(std::string_view path, LiveFolders& live) {
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos; slash = path.find('/', slash + 1)) {
        live.emplace(path.substr(0, slash));
    }
}

// Recurses depth first. The map already holds child folders in name order, and the files are
// sorted here, so folders come before files. The root has an empty path and is never marked
// deleted.
TreeNode finish_folder(std::string name, std::string path, Gathering& gathered, const LiveFolders& live) {
    const bool deleted = !path.empty() && !live.contains(path);
    TreeNode node{name, path, row_text(name, deleted), true, deleted, {}};
    for (auto& [folder_name, folder] : gathered.folders) {
        const std::string below = path.empty() ? folder_name : path + "/" + folder_name;
        node.children.push_back(finish_folder(folder_name, below, folder, live));
    }
    std::sort(gathered.files.begin(), gathered.files.end(),
              [](const TreeNode& a, const TreeNode& b) { return a.name < b.name; });
    for (TreeNode& file : gathered.files) node.children.push_back(std::move(file));
    return node;
}

// An unknown start shows as unknown, and a missing end means the copy is still current. The
// day-only mark is added once when either end is day-only.
std::string period_text(const Version& version) {
    const std::string from = version.from ? moment_text(*version.from) : "不详";
    std::string period = version.until ? from + " 至 " + moment_text(*version.until) : from + " 至今";
    if ((version.from && version.from->day_only) || (version.until && version.until->day_only)) period += DAY_ONLY_MARK;
    return period;
}

const char* kind_text(Area area) {
    switch (area) {
        case Area::new_only:
            return "仅新增副本";
        case Area::changed:
            return "旧版本";
        case Area::deleted:
            return "删除前的副本";
        case Area::mirror:
            // mirror breaks out of the switch to the text below, which is also what any value not
            // listed gets.
            break;
    }
    return "当前副本";
}

}  // namespace

TreeNode build_tree(const VersionIndex& index, const TreeFilter& filter) {
    const std::string folded_search = fold_case(filter.search);
    LiveFolders live;
    Gathering root;
    // Files come from the index in path order. Each one walks or creates its parent Gatherings by
    // name, so "a/b/c.txt" ends up as a file node under folder "a", then under "a/b".
    for (const auto& [path, versions] : index.files()) {
        const bool deleted = is_deleted(versions);
        // Liveness is recorded before the filter checks. A folder shown under only_deleted
        // therefore still counts as live when any file of it exists, whether that file is shown or
        // not.
        if (!deleted) add_live_folders(path, live);
        if (filter.only_deleted && !deleted) continue;
        const std::vector<std::string_view> names = names_of(path);
        if (!matches(names, folded_search)) continue;
        Gathering* folder = &root;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) folder = &folder->folders[std::string(names[i])];
        folder->files.push_back(TreeNode{std::string(names.back()), path, row_text(names.back(), deleted), false, deleted, {}});
    }
    return finish_folder({}, {}, root, live);
}

std::string moment_text(const Moment& moment) {
    return moment.day_only ? local_day_text(moment.t_ms) : local_time_text(moment.t_ms);
}

std::string size_text(std::int64_t bytes) { return bytes_text(bytes); }

std::vector<VersionRow> version_rows(const std::vector<Version>& versions) {
    std::vector<VersionRow> rows;
    for (const Version& version : versions) {
        // Uses the same test period_text uses for its mark, so the row's flag and its text agree.
        const bool day_only = (version.from && version.from->day_only) || (version.until && version.until->day_only);
        rows.push_back(VersionRow{kind_text(version.area), period_text(version), size_text(version.size),
                                  local_time_text(version.mtime * 1000), version.location, day_only});
    }
    return rows;
}

std::vector<std::string> version_cells(const VersionRow& row) {
    return {row.kind, row.period, row.size, row.modified, row.location};
}

std::string indexed_text(const VersionIndex& index) {
    const auto deleted = std::count_if(index.files().begin(), index.files().end(),
                                       [](const VersionIndex::File& file) { return is_deleted(file.second); });
    return "共 " + std::to_string(index.files().size()) + " 个文件，其中 " + std::to_string(deleted) + " 个已删除";
}

std::string restoring_text(std::size_t done, std::size_t total) {
    return "正在恢复 " + std::to_string(done) + "/" + std::to_string(total);
}

std::string opened_copy_text(const std::string& path) { return "已打开只读副本：" + path; }

WindowButtons window_buttons(const RestoreActions& actions, bool busy) {
    // While a restore runs, the actions come back all off and only the fourth flag is set.
    // Otherwise the actions pass through, the first flag follows version_to_folder and the third
    // is set.
    if (busy) return WindowButtons{false, {}, false, true};
    return WindowButtons{actions.version_to_folder, actions, true, false};
}

RestoreActions restore_actions(const VersionIndex& index, const Selection& selection) {
    const std::string path = selection.path.value_or("");
    // A path that names a file enables the version actions only, and leaves folder_as_of off.
    // Anything else, including the empty path of the whole backup, is treated as a folder: as_of
    // when files lie below it, deleted when deleted_files finds any.
    const VersionIndex::File* file = path.empty() ? nullptr : index.find(path);
    RestoreActions actions;
    if (file != nullptr) {
        // An out-of-range version disables both version actions; for example, index 3 on a file
        // with three versions.
        const bool version_chosen = selection.version && *selection.version < file->second.size();
        actions.version_to_folder = version_chosen;
        actions.version_in_place = version_chosen && selection.source_known;
        actions.deleted = is_deleted(file->second);
        return actions;
    }
    actions.folder_as_of = index.is_folder(path);
    actions.deleted = !deleted_files(index, path).empty();
    return actions;
}

RestoreItem version_item(const VersionIndex::File& file, std::size_t version, bool in_place) {
    const std::string& path = file.first;
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // at() throws std::out_of_range for a version past the list. The item points into the index,
    // so the index must outlive it. In place keeps "a/b.txt"; into a folder keeps only "b.txt".
    return RestoreItem{in_place ? path : std::move(name), &file.second.at(version)};
}

std::string restore_summary_text(const RestoreResult& result) {
    std::string text = "已恢复 " + std::to_string(result.restored) + " 个文件，共 " +
                       size_text(static_cast<std::int64_t>(result.bytes));
    if (!result.failures.empty()) text += "；" + std::to_string(result.failures.size()) + " 个失败";
    if (result.stopped) text += "；已停止";
    return text;
}

std::string failures_text(const RestoreResult& result) {
    std::string text;
    // Shows at most MAX_FAILURE_LINES failures, one per line, then a count of the rest. With a
    // limit of 20, 25 failures give 20 lines and a line for 5 more.
    const std::size_t shown = std::min(result.failures.size(), MAX_FAILURE_LINES);
    for (std::size_t i = 0; i < shown; ++i) text += (i > 0 ? "\n" : "") + result.failures[i].text();
    if (shown < result.failures.size()) {
        text += "\n……另有 " + std::to_string(result.failures.size() - shown) + " 个失败";
    }
    return text;
}

std::string set_aside_stamp(std::chrono::system_clock::time_point now) {
    // The hours, minutes and seconds run together without colons.
    return format_local_time(now, "%Y-%m-%d %H%M%S");
}

}  // namespace tamsel::archive::view
