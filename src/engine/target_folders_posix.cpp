#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <array>
#include <cstdint>
#include <shared_mutex>
#include <cerrno>
#include <string>
#include <vector>

#include "engine/posix_files.h"
#include "engine/target_folders.h"

namespace fs = std::filesystem;

namespace tamsel::platform {

namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

// One stat by name in an open folder. The kernel learns a file's facts from the request that
// finds its name, so they are taken from there: asking once more (a plain stat on a share
// that keeps nothing) doubles the requests of an unchanged rerun. The backup root's files
// change only through this program.
int stat_found_name(int folder_fd, const char* name, struct stat& info) {
#ifdef STATX_MODE
    struct statx found {};
    const unsigned wanted = STATX_TYPE | STATX_MODE | STATX_MTIME | STATX_SIZE;
    if (::statx(folder_fd, name, AT_STATX_DONT_SYNC, wanted, &found) != 0) return -1;
    info.st_mode = found.stx_mode;
    info.st_size = static_cast<off_t>(found.stx_size);
    info.st_mtim.tv_sec = found.stx_mtime.tv_sec;
    info.st_mtim.tv_nsec = found.stx_mtime.tv_nsec;
    return 0;
#else
    return ::fstatat(folder_fd, name, &info, 0);
#endif
}

}  // namespace

// An open folder, closed once no thread uses it any more.
struct FolderFd {
    explicit FolderFd(int fd) : fd(fd) {}
    ~FolderFd() {
        if (fd >= 0) ::close(fd);
    }
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    const int fd;
};
using HeldFd = std::shared_ptr<const FolderFd>;

// Folders are held open a few at a time: a run works in a few mirror folders and perhaps a few
// archive folders at once, and makes new folders below their parents. Shared by the run's
// threads, so each folder is opened once, not once per thread; finding a held folder only
// reads, so threads working at once never wait for each other there.
struct TargetFolders::Open {
    static constexpr std::size_t HELD = 32;
    struct Held {
        std::string folder;
        HeldFd fd;                          // none: a free place
        std::atomic<std::uint64_t> used{0};  // the count of opens when it was last used
    };

    std::shared_mutex mutex;
    std::array<Held, HELD> held;
    std::atomic<std::uint64_t> opens{0};
    std::atomic<bool> no_replace_refused{false};  // the file system has no rename that keeps an existing name

    Held* find(const std::string& folder) {
        for (Held& entry : held) {
            if (entry.fd && entry.folder == folder) return &entry;
        }
        return nullptr;
    }

    // The folder's descriptor, opened relative to its parent's where that is held; it stays
    // open while the caller holds it, even when other folders push it out meanwhile.
    HeldFd fd_of(const fs::path& folder) {
        if (folder.empty()) return std::make_shared<const FolderFd>(AT_FDCWD);
        {
            const std::shared_lock lock(mutex);
            if (Held* at = find(folder.native())) {
                at->used.store(opens.load(std::memory_order_relaxed), std::memory_order_relaxed);
                return at->fd;
            }
        }
        const std::unique_lock lock(mutex);
        if (Held* at = find(folder.native())) return at->fd;  // another thread opened it meanwhile
        Held* parent = find(folder.parent_path().native());
        const int fd = parent != nullptr && !folder.filename().empty()
                           ? ::openat(parent->fd->fd, folder.filename().c_str(), FOLDER_FLAGS)
                           : ::open(folder.c_str(), FOLDER_FLAGS);
        if (fd < 0) throw fs::filesystem_error("cannot open the folder", folder, last_error());
        // A free place first, else the one left unused longest.
        Held& place = *std::min_element(held.begin(), held.end(), [](const Held& a, const Held& b) {
            return (a.fd ? a.used.load() + 1 : 0) < (b.fd ? b.used.load() + 1 : 0);
        });
        place.folder = folder.native();
        place.fd = std::make_shared<const FolderFd>(fd);
        place.used.store(opens.fetch_add(1) + 1);
        return place.fd;
    }
};

TargetFolders::TargetFolders(const fs::path& root) : open_(std::make_unique<Open>()) {
    known_.add(root.native(), false);
}

TargetFolders::~TargetFolders() = default;

void TargetFolders::make_folders(const fs::path& folder) {
    if (folder.empty() || known_.exists(folder.native())) return;
    const fs::path parent = folder.parent_path();
    bool made_now = false;
    if (parent == folder || folder.filename().empty()) {
        fs::create_directories(folder);
    } else {
        make_folders(parent);
        made_now = ::mkdirat(open_->fd_of(parent)->fd, folder.filename().c_str(), 0777) == 0;
        if (!made_now && errno != EEXIST) throw fs::filesystem_error("cannot create the folder", folder, last_error());
    }
    known_.add(folder.native(), made_now);
}

bool TargetFolders::made_this_run(const fs::path& folder) const { return known_.made_this_run(folder.native()); }

// A folder that can't be opened answers as a lookup through it would.
PathLookup TargetFolders::look_up(const fs::path& folder, const fs::path::string_type& name, std::error_code& ec) {
    struct stat info {};
    int result = -1;
    try {
        result = stat_found_name(open_->fd_of(folder)->fd, name.c_str(), info);
    } catch (const fs::filesystem_error& e) {
        errno = e.code().value();
    }
    return lookup_from_stat(result, info, ec);
}

void TargetFolders::copy_to_new_file(const fs::path& src, const fs::path& dst, CopyContext* context) {
    copy_into_folder(open_->fd_of(dst.parent_path())->fd, src, dst, context);
}

bool TargetFolders::copy_to_new_file_unnamed_first(const fs::path& src, const fs::path& dst, CopyContext* context) {
    return copy_unnamed_into_folder(open_->fd_of(dst.parent_path())->fd, src, dst, context);
}

void TargetFolders::rename(const fs::path& from, const fs::path& to) {
    const HeldFd from_fd = open_->fd_of(from.parent_path());
    const HeldFd to_fd = open_->fd_of(to.parent_path());
    if (::renameat(from_fd->fd, from.filename().c_str(), to_fd->fd, to.filename().c_str()) != 0) {
        throw fs::filesystem_error("cannot rename", from, to, last_error());
    }
}

// One rename that refuses an existing name, where the file system has it; otherwise a lookup
// first (the run holds the backup root's lock, so nothing else names files there meanwhile).
bool TargetFolders::rename_if_free(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (!open_->no_replace_refused) {
        const HeldFd from_fd = open_->fd_of(from.parent_path());
        const HeldFd to_fd = open_->fd_of(to.parent_path());
        if (::renameat2(from_fd->fd, from.filename().c_str(), to_fd->fd, to.filename().c_str(), RENAME_NOREPLACE) ==
            0) {
            return true;
        }
        if (errno == EEXIST) return false;
        if (errno != EINVAL && errno != ENOSYS) throw fs::filesystem_error("cannot rename", from, to, last_error());
        open_->no_replace_refused = true;
    }
#endif
    std::error_code ec;
    if (look_up(to.parent_path(), to.filename().native(), ec).exists) return false;
    if (ec) throw fs::filesystem_error("cannot rename", from, to, ec);
    rename(from, to);
    return true;
}

}  // namespace tamsel::platform
