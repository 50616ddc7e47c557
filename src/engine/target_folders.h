#pragma once

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/copy_context.h"
#include "engine/known_folders.h"
#include "engine/platform_files.h"

namespace tamsel::platform {

// The backup root's folders as one run uses them. On a network share every folder of a path
// is looked up again for each request by path, one round trip each; here a folder is opened
// once and its files are named relative to it (POSIX; Windows goes by whole paths), folders
// known to exist are not asked about again, and a folder this run made is known to have held
// nothing before. Only for the run's own lifetime: the folders may change between runs. The
// run's threads share it.
class TargetFolders {
public:
    // `root` exists already; folders are made below it.
    explicit TargetFolders(const std::filesystem::path& root);
    ~TargetFolders();
    TargetFolders(const TargetFolders&) = delete;
    TargetFolders& operator=(const TargetFolders&) = delete;

    // As std::filesystem::create_directories.
    void make_folders(const std::filesystem::path& folder);
    // Whether make_folders created `folder` in this run.
    bool made_this_run(const std::filesystem::path& folder) const;

    // As look_up_path(folder / name), from the one request that finds the name.
    PathLookup look_up(const std::filesystem::path& folder, const std::filesystem::path::string_type& name,
                       std::error_code& ec);

    // As copy_to_new_file and copy_to_new_file_unnamed_first.
    void copy_to_new_file(const std::filesystem::path& src, const std::filesystem::path& dst, CopyContext* context);
    bool copy_to_new_file_unnamed_first(const std::filesystem::path& src, const std::filesystem::path& dst,
                                        CopyContext* context);

    // As std::filesystem::rename.
    void rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames `from` to `to` unless something is there; false, with nothing changed, when it is.
    bool rename_if_free(const std::filesystem::path& from, const std::filesystem::path& to);

private:
    struct Open;
    KnownFolders known_;
    std::unique_ptr<Open> open_;
};

}  // namespace tamsel::platform
