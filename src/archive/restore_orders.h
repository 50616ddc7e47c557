#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "archive/restore.h"
#include "archive/version_index.h"

namespace tamsel::archive {

// One restore the versions-and-restore window asks for, carried out the same way by every
// desktop shell: on a worker thread, under the run lock.
enum class RestoreAction {
    version_to_folder,  // one version of a file into a chosen folder, under the file's name
    version_in_place,   // one version of a file back at its path under the source folder
    folder_as_of,       // a folder or the whole backup as it was at a time, into an empty or new folder
    deleted,            // the deleted files at the path or below it, at their paths under a chosen folder
};

struct RestoreOrder {
    RestoreAction action = RestoreAction::version_to_folder;
    std::string path;                   // the selected file or folder; "" for the whole backup
    std::size_t version = 0;            // the selected version, for a version
    std::optional<std::int64_t> as_of;  // for folder_as_of; none for the backup as it is now
    std::filesystem::path target;       // the chosen folder, or the source folder in place
};

// Takes the run lock, checks the target and restores. `request` brings the root, the stamp of
// files set aside, the stop flag and the progress callback; the order decides the rest.
// Throws tamsel::ValueError with a finished message when the restore is refused as a whole:
// a run holds the lock, the target lies inside the backup or, for a folder, holds anything.
RestoreResult carry_out(const VersionIndex& index, const RestoreOrder& order, RestoreRequest request);

}  // namespace tamsel::archive
