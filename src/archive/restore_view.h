#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/restore.h"
#include "archive/version_index.h"

// View logic of the "版本与恢复" window, kept apart from any toolkit so the Qt and the Win32
// window draw the same rows with the same texts and enable the same actions. Every function
// is pure: an index and a selection in, rows and texts out. Times show in the process's
// local time zone.
//
// A window typically:
//   1. indexes the backup root once (index_backup_root) and keeps the VersionIndex;
//   2. draws build_tree(index, filter) and draws it again when the "只看已删除" box or the
//      search text changes;
//   3. on selecting a file, lists version_rows(versions) for index.find(path)->second;
//   4. enables its buttons from restore_actions(index, selection) after every change of
//      selection;
//   5. runs a restore (restore_items with version_item, select_as_of or deleted_files, under
//      lock_for_restore) and shows restore_summary_text.
namespace tamsel::archive::view {

inline constexpr const char* WINDOW_TITLE = "版本与恢复";
inline constexpr const char* ONLY_DELETED_TEXT = "只看已删除";
inline constexpr const char* DELETED_MARK = "（已删除）";
inline constexpr const char* DAY_ONLY_MARK = "（仅知日期）";
inline constexpr const char* RESTORE_VERSION_TO_TEXT = "恢复此版本到…";
inline constexpr const char* RESTORE_VERSION_IN_PLACE_TEXT = "恢复到原位置";
inline constexpr const char* RESTORE_FOLDER_AS_OF_TEXT = "按时间点恢复文件夹…";
inline constexpr const char* RESTORE_DELETED_TEXT = "恢复已删除的文件…";

// ---- The tree of backed-up folders ----

struct TreeFilter {
    bool only_deleted = false;  // "只看已删除": deleted files and the folders that lead to them
    std::string search;         // shows files with the text in their name or a folder's name on their path, in any letter case
};

struct TreeNode {
    std::string name;  // the last name of the path; "" for the root
    std::string path;  // relative path, "/"-separated; "" for the root (the whole backup)
    std::string text;  // what the row shows: the name, followed by "（已删除）" when deleted
    bool folder = false;
    bool deleted = false;  // a deleted file, or a folder holding nothing but deleted files
    std::vector<TreeNode> children;  // folders first, then files, each in name order
};

// The root node (the whole backup) with the folders and files the filter lets through; a
// folder shows when something below it does.
TreeNode build_tree(const VersionIndex& index, const TreeFilter& filter);

// ---- The versions of the selected file ----

struct VersionRow {
    std::string kind;      // "仅新增副本", "旧版本", "删除前的副本" or "当前副本"
    std::string period;    // "{from} 至 {until}", "{from} 至今"; a date alone where only the day is
                           // known, then followed by "（仅知日期）"; "不详" for an unknown start
    std::string size;      // "512 字节", "1.5 KB", "2.0 MB", "1.2 GB"
    std::string modified;  // "YYYY-MM-DD HH:MM:SS"
    std::string location;  // under the backup root, "/"-separated
    bool day_only = false;
};

// One row per version, oldest first, as the index lists them.
std::vector<VersionRow> version_rows(const std::vector<Version>& versions);

// "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" for a day-only moment.
std::string moment_text(const Moment& moment);

std::string size_text(std::int64_t bytes);

// ---- What the restore actions may do ----

struct Selection {
    std::optional<std::string> path;     // the selected tree row; none or "" for the whole backup
    std::optional<std::size_t> version;  // the selected row of the version list
    bool source_known = false;           // the source folder is set, so "原位置" means something
};

struct RestoreActions {
    bool version_to_folder = false;  // a file and one of its versions selected
    bool version_in_place = false;   // the same, and the source folder known
    bool folder_as_of = false;       // a folder (or the whole backup) selected
    bool deleted = false;            // the selection is a deleted file or holds deleted files
};

RestoreActions restore_actions(const VersionIndex& index, const Selection& selection);

// The item that restores version `version` of `file`: at its relative path, for a restore in
// place under the source folder, or under its name alone, for a restore into a chosen folder
// (see restore_items for the request that goes with each).
RestoreItem version_item(const VersionIndex::File& file, std::size_t version, bool in_place);

// "已恢复 N 个文件，共 {size}", then "；K 个失败" and "；已停止" as they apply.
std::string restore_summary_text(const RestoreResult& result);

}  // namespace tamsel::archive::view
