#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace tamsel {

// Every file under `root`, depth first: a folder's files in listing order, then each
// of its subfolders in listing order. Anything that is not a folder counts as a file;
// links to folders are not entered. Folders that can't be listed are skipped silently.
// Each file is handed over as the path of its folder relative to `root` (empty for `root`
// itself, components joined by the platform's separator) and its name, so callers that
// keep names need no whole path per file; no list of the tree is kept.
using FileNameVisitor = std::function<void(const std::filesystem::path::string_type& rel_folder,
                                           const std::filesystem::path::string_type& name)>;
void walk_file_names(const std::filesystem::path& root, const FileNameVisitor& visit);

// A file's relative path from its folder's relative text and its name.
std::filesystem::path::string_type rel_path_text(const std::filesystem::path::string_type& rel_folder,
                                                 std::basic_string_view<std::filesystem::path::value_type> name);

// One listing of a tree for the deletion pass and the prune after it, so the tree is not
// listed a second time. walk() is walk_file_names() and remembers how many entries each
// folder held (links not entered). Once every file taken away since is told to
// file_gone(), prune() removes each folder, `root` included, left with no entry at all. A
// folder that still held a subfolder when listed stays, so empty folders go one level per
// listing. Failures are ignored.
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

}  // namespace tamsel
