#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "engine/source_list.h"

namespace tamsel {

// `root` itself for the empty relative folder, otherwise the folder below it.
std::filesystem::path folder_below(const std::filesystem::path& root, const SourceList::Text& rel_folder);

// The source folder and the target folder of the files of one scanned folder.
struct FolderPair {
    std::size_t number = SIZE_MAX;
    std::filesystem::path source;
    std::filesystem::path target;
};

// Gives each scanned file its pair of folders. Files come folder after folder, so whole
// paths are built once per folder, not per file.
class FolderPairs {
public:
    FolderPairs(const SourceList& sources, std::filesystem::path source_root, std::filesystem::path target_root);
    const FolderPair& of(std::size_t file);

private:
    const SourceList& sources_;
    std::filesystem::path source_root_;
    std::filesystem::path target_root_;
    FolderPair last_;
};

}  // namespace tamsel
