#pragma once

#include <cstddef>
#include <filesystem>

#include "archive/version_index.h"

namespace tamsel::archive {

// A fresh folder of its own below the system's temporary folder, for copies opened to look at.
std::filesystem::path new_viewing_folder();

// Writes version `version` of `file` into `folder` under the file's name, with its contents
// and modification time, and makes it read-only, so an editor opened on it can't change what
// looks like the backup. Returns the copy's path. Throws tamsel::ValueError with a finished
// message when the copy can't be written.
std::filesystem::path write_read_only_copy(const std::filesystem::path& root, const VersionIndex::File& file,
                                           std::size_t version, const std::filesystem::path& folder);

}  // namespace tamsel::archive
