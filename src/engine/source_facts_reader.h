#pragma once

#include <cstddef>
#include <filesystem>

#include "engine/compare_changed.h"
#include "engine/folder_pairs.h"
#include "engine/platform_files.h"
#include "engine/source_list.h"

namespace tamsel {

// Reads what the change test needs of one scanned source file: its metadata and, in hash
// mode, its digest when it may have a backup copy to be compared with. Keeps folders open
// between calls, so it belongs to one thread.
class SourceFactsReader {
public:
    SourceFactsReader(const SourceList& sources, const std::filesystem::path& source_root,
                      const std::filesystem::path& target_root, bool with_digests,
                      const CopyContext* context = nullptr);

    // Never fails: whatever can't be read is left unknown, which counts as changed.
    SourceFacts operator()(std::size_t file) noexcept;

private:
    bool has_copy(const FolderPair& at, const SourceList::Text& name);

    const SourceList& sources_;
    FolderPairs folders_;
    platform::FolderLookup source_lookup_;
    platform::FolderLookup target_lookup_;
    bool with_digests_;
    const CopyContext* context_;  // a stop ends a digest early, leaving the facts unknown
};

}  // namespace tamsel
