#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace tamsel {

// Called once per file with its path (beginning with the walked root exactly as
// given) and its path relative to that root.
using FileVisitor = std::function<void(const std::filesystem::path& path, const std::filesystem::path& rel)>;

// Every file under `root`, depth first: a folder's files in listing order, then each
// of its subfolders in listing order. Anything that is not a folder counts as a file;
// links to folders are not entered. Folders that can't be listed are skipped silently.
// Paths are handed over one at a time; no list of the tree is kept.
void walk_files(const std::filesystem::path& root, const FileVisitor& visit);

// The same walk with each file given as the path of its folder relative to `root` (empty
// for `root` itself, components joined by the platform's separator) and its name, so
// callers that keep names need no whole path per file.
using FileNameVisitor = std::function<void(const std::filesystem::path::string_type& rel_folder,
                                           const std::filesystem::path::string_type& name)>;
void walk_file_names(const std::filesystem::path& root, const FileNameVisitor& visit);

// A file's relative path from its folder's relative text and its name.
std::filesystem::path::string_type rel_path_text(const std::filesystem::path::string_type& rel_folder,
                                                 std::basic_string_view<std::filesystem::path::value_type> name);

// One listing of a tree for the deletion pass and the prune after it. walk() is
// walk_file_names() and remembers how many entries each folder held; once every file
// taken away since is told to file_gone(), prune() removes exactly the folders that
// prune_empty_folders() would list empty then, without listing the tree a second time.
class ListedTree {
public:
    using Text = std::filesystem::path::string_type;

    void walk(const std::filesystem::path& root, const FileNameVisitor& visit);
    void file_gone(const Text& rel_folder);
    void prune() const;

private:
    struct Folder {
        std::filesystem::path path;
        std::size_t entries = 0;
    };
    std::unordered_map<Text, Folder> listed_;
    std::unordered_map<Text, std::size_t> gone_;
};

// Bottom-up over `root` and its subfolders (links not entered), `root` last: removes
// each folder that held no entry at all when it was listed. A folder whose only
// contents are empty folders therefore stays until the next call. Failures are ignored.
void prune_empty_folders(const std::filesystem::path& root);

}  // namespace tamsel
