#include "engine/walk_files.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace tamsel {

namespace {

struct Listing {
    bool listed = false;
    bool empty = true;
    std::vector<fs::directory_entry> subfolders;
};

// Lists one folder, handing each non-folder entry to `on_other` at once and
// keeping the real subfolders (not links to folders) for later.
template <typename OnOther>
Listing list_folder(const fs::path& folder, OnOther&& on_other) {
    Listing listing;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return listing;
    listing.listed = true;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        listing.empty = false;
        std::error_code kind_ec;
        if (it->is_directory(kind_ec)) {
            if (!it->is_symlink(kind_ec)) listing.subfolders.push_back(*it);
        } else {
            on_other(*it);
        }
    }
    return listing;
}

void walk_folder(const fs::path& folder, const fs::path& rel_folder, const FileVisitor& visit) {
    const Listing listing = list_folder(folder, [&](const fs::directory_entry& entry) {
        visit(entry.path(), rel_folder / entry.path().filename());
    });
    for (const fs::directory_entry& sub : listing.subfolders) {
        walk_folder(sub.path(), rel_folder / sub.path().filename(), visit);
    }
}

}  // namespace

void walk_files(const fs::path& root, const FileVisitor& visit) {
    walk_folder(root, fs::path(), visit);
}

void prune_empty_folders(const fs::path& root) {
    const Listing listing = list_folder(root, [](const fs::directory_entry&) {});
    if (!listing.listed) return;
    for (const fs::directory_entry& sub : listing.subfolders) prune_empty_folders(sub.path());
    if (listing.empty) {
        std::error_code ignored;
        fs::remove(root, ignored);
    }
}

}  // namespace tamsel
