#include "engine/walk_files.h"

#include <functional>
#include <system_error>
#include <vector>

#include "engine/platform_files.h"

namespace fs = std::filesystem;

namespace tamsel {

namespace {

using Text = fs::path::string_type;

// Told of each folder that could be listed, with the number of entries it held.
using FolderListed = std::function<void(const fs::path& folder, const Text& rel_folder, std::size_t entries)>;

// A folder's files go out as the listing meets them; its real subfolders are walked after.
void walk_folder(const fs::path& folder, const Text& rel_folder, const FileNameVisitor& visit,
                 const FolderListed& listed, const platform::HeldFolder& parent) {
    std::vector<Text> subfolders;
    std::size_t entries = 0;
    platform::HeldFolder held;
    const auto entry = [&](const Text& name, platform::EntryKind kind) {
        ++entries;
        if (kind == platform::EntryKind::folder) {
            subfolders.push_back(name);
        } else if (kind == platform::EntryKind::file) {
            visit(rel_folder, name);
        }
    };
    const bool was_listed = platform::list_folder(folder, entry, parent, held);
    if (was_listed && listed) listed(folder, rel_folder, entries);
    for (const Text& sub : subfolders) {
        walk_folder(folder / sub, rel_path_text(rel_folder, sub), visit, listed, held);
    }
}

}  // namespace

Text rel_path_text(const Text& rel_folder, std::basic_string_view<fs::path::value_type> name) {
    Text rel = rel_folder;
    if (!rel.empty()) rel.push_back(fs::path::preferred_separator);
    rel.append(name);
    return rel;
}

void walk_file_names(const fs::path& root, const FileNameVisitor& visit) {
    walk_folder(root, Text(), visit, {}, platform::HeldFolder());
}

void ListedTree::walk(const fs::path& root, const FileNameVisitor& visit) {
    const auto folder_listed = [this](const fs::path& folder, const Text& rel_folder, std::size_t entries) {
        listed_[rel_folder] = Folder{folder, entries};
    };
    walk_folder(root, Text(), visit, folder_listed, platform::HeldFolder());
}

void ListedTree::file_gone(const Text& rel_folder) { ++gone_[rel_folder]; }

// A folder still holding a subfolder counts it as an entry, so only folders without
// anything left go, one level per run as with a fresh listing.
void ListedTree::prune() const {
    for (const auto& [rel_folder, folder] : listed_) {
        const auto gone = gone_.find(rel_folder);
        if (folder.entries > (gone == gone_.end() ? 0 : gone->second)) continue;
        std::error_code ignored;
        fs::remove(folder.path, ignored);
    }
}

}  // namespace tamsel
