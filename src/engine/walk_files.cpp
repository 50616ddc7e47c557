#include "engine/walk_files.h"

#include <system_error>
#include <vector>

#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

using Text = fs::path::string_type;

// A folder's files go out as the listing meets them; its real subfolders are walked after.
void walk_folder(const fs::path& folder, const Text& rel_folder, const FileNameVisitor& visit) {
    std::vector<Text> subfolders;
    platform::list_folder(folder, [&](const Text& name, platform::EntryKind kind) {
        if (kind == platform::EntryKind::folder) {
            subfolders.push_back(name);
        } else if (kind == platform::EntryKind::file) {
            visit(rel_folder, name);
        }
    });
    for (const Text& sub : subfolders) walk_folder(folder / sub, rel_path_text(rel_folder, sub), visit);
}

}  // namespace

Text rel_path_text(const Text& rel_folder, std::basic_string_view<fs::path::value_type> name) {
    Text rel = rel_folder;
    if (!rel.empty()) rel.push_back(fs::path::preferred_separator);
    rel.append(name);
    return rel;
}

void walk_file_names(const fs::path& root, const FileNameVisitor& visit) { walk_folder(root, Text(), visit); }

void walk_files(const fs::path& root, const FileVisitor& visit) {
    walk_file_names(root, [&](const Text& rel_folder, const Text& name) {
        const fs::path rel = rel_path_text(rel_folder, name);
        visit(root / rel, rel);
    });
}

void prune_empty_folders(const fs::path& root) {
    bool empty = true;
    std::vector<Text> subfolders;
    const bool listed = platform::list_folder(root, [&](const Text& name, platform::EntryKind kind) {
        empty = false;
        if (kind == platform::EntryKind::folder) subfolders.push_back(name);
    });
    if (!listed) return;
    for (const Text& sub : subfolders) prune_empty_folders(root / sub);
    if (empty) {
        std::error_code ignored;
        fs::remove(root, ignored);
    }
}

}  // namespace tamsel
