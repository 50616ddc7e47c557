/*
 * Maps a file number to its source and target folders, keeping only the pair of the last folder
 * asked for, so consecutive files of one folder reuse its paths.
 */
#include "engine/folder_pairs.h"

#include <utility>

namespace fs = std::filesystem;

namespace tamsel {

fs::path folder_below(const fs::path& root, const SourceList::Text& rel_folder) {
    return rel_folder.empty() ? root : root / rel_folder;
}

FolderPairs::FolderPairs(const SourceList& sources, fs::path source_root, fs::path target_root)
    : sources_(sources), source_root_(std::move(source_root)), target_root_(std::move(target_root)) {}

const FolderPair& FolderPairs::of(std::size_t file) {
    const std::size_t number = sources_.folder_of(file);
    // Since `last_.number` starts at SIZE_MAX, the first call always builds the pair; the returned
    // reference then changes when a later file lies in another folder.
    if (last_.number != number) {
        last_.number = number;
        last_.source = folder_below(source_root_, sources_.folder_rel(number));
        last_.target = folder_below(target_root_, sources_.folder_rel(number));
    }
    return last_;
}

}  // namespace tamsel
