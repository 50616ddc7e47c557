#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/compare_changed.h"
#include "engine/copy_context.h"
#include "engine/file_bytes_throttle.h"
#include "engine/folder_pairs.h"
#include "engine/platform_files.h"
#include "engine/source_facts_reader.h"
#include "engine/space_guard.h"
#include "engine/target_folders.h"

namespace tamsel {

// What the work on one file of the backup root came to, reported later in walk order.
struct FileOutcome {
    enum class Kind {
        New,
        Update,
        Skip,
        Deleted,      // moved from "mirror" into the archive
        Failed,       // `failure` says why
        Stopped,      // a stop came in the middle; nothing of it landed
        ShortOfRoom,  // the copy would not fit, so nothing was written; `room` tells
        Unhandled,    // `unhandled` holds what was thrown
    };
    Kind kind = Kind::Skip;
    std::optional<platform::FileStamp> stamp;  // for the journal
    std::filesystem::path archived_at;         // Update/Deleted: where the old copy went
    bool archive_listed = false;               // `archived_at` was counted in before its report
    std::string failure;
    SpaceGuard::Room room;
    std::exception_ptr unhandled;

    // Whether the work finished, so its result is told even after a stop.
    bool finished() const { return kind <= Kind::Failed; }
};

// One thread's means of working on files of the backup root: the run's folders there, and a
// source reader and copy context of its own (the run's stop flag, and byte reports of the
// file it works on).
struct FileTools {
    using SourceFactsOf = std::function<SourceFacts(std::size_t file)>;

    FileTools(platform::TargetFolders& targets, FolderPairs folders, const std::atomic<bool>& stop)
        : targets(targets), folders(std::move(folders)) {
        copy.stop = &stop;
    }

    platform::TargetFolders& targets;
    std::unique_ptr<SourceFactsReader> own_reader;  // where `source_facts` reads by itself
    FolderPairs folders;
    CopyContext copy;
    // Each file's source facts, asked at most once per file and in increasing order.
    SourceFactsOf source_facts;
    // Only the run's own thread may have the archive cleanup make room.
    bool may_make_room = false;
    FileBytesThrottle bytes_throttle;
    std::size_t bytes_file = 0;
    bool digesting = false;
};

}  // namespace tamsel
