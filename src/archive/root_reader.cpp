/*
 * Builds a VersionIndex by walking the backup root's fixed layout and then replaying its journal.
 * The mirror and new_only folders are walked whole. The changed and deleted archives are walked
 * one day folder at a time, and each copy found there is tagged with its day. Every copy and every
 * journal record goes through one VersionIndexBuilder, and finish produces the index.
 */
#include "archive/root_reader.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "archive/index_builder.h"
#include "common/path_text.h"
#include "common/value_error.h"
#include "engine/journal_format.h"
#include "engine/platform_files.h"
#include "engine/safe_copy.h"
#include "engine/walk_files.h"

namespace fs = std::filesystem;

namespace tamsel::archive {

namespace {

using Text = fs::path::string_type;

// A folder of the backup's own layout that is really there, not a link that leads elsewhere.
bool is_real_folder(const fs::path& path) {
    std::error_code ec;
    // An error leaves the type as something other than directory, so a path that can't be read
    // counts as no folder.
    return fs::symlink_status(path, ec).type() == fs::file_type::directory;
}

std::string generic_rel(const Text& native_rel) {
    std::string rel = utf8_from_native(native_rel);
    // Only where the native separator is not "/": backslashes become "/", the form the index keys
    // use.
    if constexpr (fs::path::preferred_separator != '/') std::replace(rel.begin(), rel.end(), '\\', '/');
    return rel;
}

// Adds every file below `folder` to the builder as a copy of `area`.
void add_copies(VersionIndexBuilder& builder, const fs::path& folder, Area area, std::string_view day) {
    if (!is_real_folder(folder)) return;
    platform::FolderLookup lookup;
    std::optional<Text> last_rel_folder;
    fs::path last_folder;
    walk_file_names(folder, [&](const Text& rel_folder, const Text& name) {
        if (is_partial_copy_name(fs::path(name))) return;
        // The folder path is rebuilt only when the walk moves on to another folder, so the files
        // of one folder share it.
        if (last_rel_folder != rel_folder) {
            last_rel_folder = rel_folder;
            last_folder = rel_folder.empty() ? folder : folder / rel_folder;
        }
        std::error_code ec;
        const platform::PathLookup found = lookup.look_up(last_folder, name, ec);
        if (ec || !found.stamp) return;  // gone since the listing, or not a file
        builder.add_copy(area, day, generic_rel(rel_path_text(rel_folder, name)),
                         static_cast<std::int64_t>(found.stamp->size), found.stamp->whole_seconds);
    });
}

void add_dated_copies(VersionIndexBuilder& builder, const fs::path& archive_folder, Area area) {
    if (!is_real_folder(archive_folder)) return;
    std::vector<std::string> days;
    platform::list_folder(archive_folder, [&](const Text& name, platform::EntryKind kind) {
        const std::string day = utf8_from_native(name);
        // Only folders whose names are days count; files and other names in the archive folder are
        // ignored.
        if (kind == platform::EntryKind::folder && is_day_name(day)) days.push_back(day);
    });
    for (const std::string& day : days) add_copies(builder, archive_folder / path_from_utf8(day), area, day);
}

}  // namespace

std::string unreadable_root_text(const fs::path& root) { return "无法读取备份根目录：" + utf8_from_path(root); }

VersionIndex index_backup_root(const fs::path& root) {
    std::error_code ec;
    // The listing does nothing with its entries and only tests that the root can be listed, so a
    // folder that exists but can't be read is refused here.
    if (!fs::is_directory(root, ec) || !platform::list_folder(root, [](const Text&, platform::EntryKind) {})) {
        throw ValueError(unreadable_root_text(root));
    }
    VersionIndexBuilder builder;
    add_copies(builder, root / "mirror", Area::mirror, {});
    add_copies(builder, root / "new_only", Area::new_only, {});
    add_dated_copies(builder, root / "archive" / "changed", Area::changed);
    add_dated_copies(builder, root / "archive" / "deleted", Area::deleted);
    // Journal records are added after every copy, in the journal's order.
    journal::for_each_record(root, [&](journal::Record&& record) { builder.add_record(record); });
    return builder.finish();
}

}  // namespace tamsel::archive
