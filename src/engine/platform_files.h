#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/copy_context.h"

// The few operations that need the operating system directly. This header is
// portable; platform_files_posix.cpp implements it for Linux and other POSIX
// systems, platform_files_windows.cpp for Windows, as CMake picks.
namespace tamsel::platform {

// Creates `dst` (which must not exist) with the bytes of `src`, then gives it the
// permission bits (where the target keeps them) and the access and modification times of
// `src`. Throws std::filesystem::filesystem_error with the system's message on failure,
// tamsel::ValueError when the target refuses the times, CopyStopped on a stop seen through
// `context`; a half-written `dst` is left for the caller to remove.
void copy_to_new_file(const std::filesystem::path& src, const std::filesystem::path& dst,
                      CopyContext* context = nullptr);

// The same copy, made where no name shows it until it is whole, then named `dst`, which
// must be free (an existing `dst` fails with "file exists"). False, with nothing left
// behind, where the file system or the system offers no such files; the caller then
// copies under a temporary name instead. A file system's refusal is kept in `context`, so
// the run's later copies don't ask again.
bool copy_to_new_file_unnamed_first(const std::filesystem::path& src, const std::filesystem::path& dst,
                                    CopyContext* context = nullptr);

// Gives a folder of the engine's own the hidden attribute where the platform has one
// (Windows); elsewhere its leading dot hides it already. Failures are ignored.
void mark_hidden(const std::filesystem::path& path) noexcept;

// Whether two path components name the same thing (exact on POSIX; a Windows
// implementation compares without regard to letter case).
bool same_path_component(const std::filesystem::path& a, const std::filesystem::path& b);

// The two facts of the change test: the modification time in whole seconds, cut toward
// zero on the system clock's epoch (10.9 s and 11.0 s differ), and the size in bytes.
struct FileStamp {
    std::int64_t whole_seconds = 0;
    std::uintmax_t size = 0;

    bool operator==(const FileStamp&) const = default;
};

// What one metadata read of a path, links followed, tells.
struct PathLookup {
    bool exists = false;             // anything is there, file or folder
    std::optional<FileStamp> stamp;  // set for a regular file whose facts were read
};

// One metadata read of `path`. Absence (including a path through something that is not
// a folder) is an answer, not a failure; `ec` is set exactly where std::filesystem::exists
// would fail.
PathLookup look_up_path(const std::filesystem::path& path, std::error_code& ec);

// Looks up entries folder after folder: the folder named last stays open, so each file of
// it costs one metadata read of its name alone instead of a walk down its whole path.
// The answers are those of look_up_path(folder / name).
class FolderLookup {
public:
    FolderLookup();
    ~FolderLookup();
    FolderLookup(const FolderLookup&) = delete;
    FolderLookup& operator=(const FolderLookup&) = delete;

    PathLookup look_up(const std::filesystem::path& folder, const std::filesystem::path::string_type& name,
                       std::error_code& ec);

private:
    struct OpenFolder;
    std::unique_ptr<OpenFolder> open_;
};

// What a listing says about one entry. Links are followed to tell a link to a folder
// from any other entry; whatever can't be followed counts as a file.
enum class EntryKind { file, folder, link_to_folder };

using FolderEntryVisitor = std::function<void(const std::filesystem::path::string_type& name, EntryKind kind)>;

// Lists `folder` once, in the file system's order, without "." and "..". False when it
// can't be listed; entries seen before a listing error are kept.
bool list_folder(const std::filesystem::path& folder, const FolderEntryVisitor& visit);

// A listed folder kept open while the folders in it are listed, so that on POSIX each of those
// is opened by its own name in it: a network share then looks up one name, not every folder of
// the path again. Windows goes by whole paths and keeps nothing.
struct HeldFolder {
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    int fd = -1;
};

// As list_folder, opening `folder` by its name in `parent` where that is held, and holding
// `folder` in `held` for the folders in it.
bool list_folder(const std::filesystem::path& folder, const FolderEntryVisitor& visit, const HeldFolder& parent,
                 HeldFolder& held);

}  // namespace tamsel::platform
