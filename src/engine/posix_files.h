#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "engine/copy_context.h"
#include "engine/platform_files.h"

// What platform_files_posix.cpp shares with target_folders_posix.cpp. The copies are made
// relative to a folder's descriptor so that a network share is asked about the new name
// alone, not about every folder of its path. `folder_fd` is AT_FDCWD for
// a `dst` taken as a whole path; otherwise `dst` lies in that folder and only its last name
// is used (the whole path goes into messages).
namespace tamsel::platform {

// As copy_to_new_file.
void copy_into_folder(int folder_fd, const std::filesystem::path& src, const std::filesystem::path& dst,
                      CopyContext* context);

// As copy_to_new_file_unnamed_first.
bool copy_unnamed_into_folder(int folder_fd, const std::filesystem::path& src, const std::filesystem::path& dst,
                              CopyContext* context);

// The answer of look_up_path from the result of a stat call (errno still set on failure).
PathLookup lookup_from_stat(int result, const struct stat& info, std::error_code& ec);

#ifdef O_PATH
// Opened for lookups only, which needs no read permission on the folder, as a path does not.
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

}  // namespace tamsel::platform
