#pragma once

#include <filesystem>
#include <functional>

namespace tamsel {

// Called once per file with its path (beginning with the walked root exactly as
// given) and its path relative to that root.
using FileVisitor = std::function<void(const std::filesystem::path& path, const std::filesystem::path& rel)>;

// Every file under `root`, depth first: a folder's files in listing order, then each
// of its subfolders in listing order. Anything that is not a folder counts as a file;
// links to folders are not entered. Folders that can't be listed are skipped silently.
// Paths are handed over one at a time; no list of the tree is kept.
void walk_files(const std::filesystem::path& root, const FileVisitor& visit);

// Bottom-up over `root` and its subfolders (links not entered), `root` last: removes
// each folder that held no entry at all when it was listed. A folder whose only
// contents are empty folders therefore stays until the next call. Failures are ignored.
void prune_empty_folders(const std::filesystem::path& root);

}  // namespace tamsel
