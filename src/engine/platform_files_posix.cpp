#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "common/value_error.h"
#include "engine/platform_files.h"
#include "engine/posix_files.h"
#include "engine/sha1_of_file.h"
#include "engine/target_name_rules.h"

namespace tamsel::platform {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// One file being copied, as the byte loops see it.
struct CopiedFile {
    const std::filesystem::path& src;
    const std::filesystem::path& dst;
    std::uint64_t size;
    CopyContext* context;
};

// Closes the descriptor when the copy leaves its scope, on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Close explicitly so that a failing close (a late write error) is reported.
    int release_and_close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Plain reads and writes, for file systems and kernels without copy_file_range. One
// uninitialised buffer per thread: zeroing a fresh 1 MiB per file costs 17% of a first copy.
void copy_bytes_by_reading(int in, int out, const CopiedFile& file) {
    constexpr std::size_t BUFFER_BYTES = 1 << 20;
    thread_local const std::unique_ptr<char[]> buffer(new char[BUFFER_BYTES]);
    BlockReporter reporter(file.context, file.size);
    for (std::uint64_t total = 0;;) {
        const ssize_t got = ::read(in, buffer.get(), BUFFER_BYTES);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("cannot read the source file", file.src);
        }
        if (got == 0) return;
        total += static_cast<std::uint64_t>(got);
        reporter.add(total);
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out, buffer.get() + written, static_cast<size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR) continue;
                fail("cannot write the copy", file.dst);
            }
            written += put;
        }
    }
}

// The kernel copies page cache to page cache (or shares extents) without a trip through
// user memory; by read/write the first copy of 20,000 small files would spend 0.88 s of user
// time, mostly in the buffer. Files that report no size (empty ones, and the kind
// whose size the kernel does not know) and file systems that refuse before the first
// byte go by plain reads and writes.
// Blocks of at most 8 MiB, so a stop is noticed within a block of a big file.
void copy_bytes(int in, int out, const CopiedFile& file) {
    constexpr std::size_t CHUNK_BYTES = CopyContext::BLOCK_BYTES;
    if (file.size == 0) return copy_bytes_by_reading(in, out, file);
    BlockReporter reporter(file.context, file.size);
    std::uintmax_t total = 0;
    for (bool first = true;; first = false) {
        const ssize_t put = ::copy_file_range(in, nullptr, out, nullptr, CHUNK_BYTES, 0);
        if (put > 0) {
            // The size just read ends the copy without one more call to confirm it.
            total += static_cast<std::uintmax_t>(put);
            if (read_reached_end(static_cast<std::size_t>(put), CHUNK_BYTES, total, file.size)) return;
            reporter.add(total);
            continue;
        }
        if (put == 0) {
            if (first) copy_bytes_by_reading(in, out, file);
            return;
        }
        if (errno == EINTR) continue;
        const bool refused = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
                             errno == EBADF || errno == EPERM;
        if (first && refused) return copy_bytes_by_reading(in, out, file);
        fail("cannot copy the bytes of the file", file.dst);
    }
}

}  // namespace

namespace {

// The source, open, with its metadata; a folder is refused.
struct OpenSource {
    explicit OpenSource(const std::filesystem::path& src) : fd(::open(src.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (fd.get() < 0) fail("cannot open the source file", src);
        if (::fstat(fd.get(), &info) != 0) fail("cannot read the metadata of the source file", src);
        if (S_ISDIR(info.st_mode)) {
            errno = EISDIR;
            fail("cannot copy a folder as a file", src);
        }
    }

    FileDescriptor fd;
    struct stat info {};
};

bool refuses_permission_bits(int error) { return error == EPERM || error == ENOTSUP || error == ENOSYS; }

// The mode the file system reported when it made the file, from the kernel's copy, with no
// request to the file system; nothing where the kernel can't tell.
std::optional<mode_t> mode_as_created(int fd) {
#ifdef STATX_MODE
    struct statx info {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MODE, &info) == 0 && (info.stx_mask & STATX_MODE)) {
        return static_cast<mode_t>(info.stx_mode);
    }
#else
    (void)fd;
#endif
    return std::nullopt;
}

// The permission bits where the target keeps them: FAT keeps none (Linux's vfat refuses the
// change, a FUSE driver may not implement it), and a refusal there must not fail the copy.
// The copy is made with the source's bits, so most copies have them already and on a network
// share the change would be two round trips for nothing.
void copy_permission_bits(int out, mode_t mode, const std::filesystem::path& dst, CopyContext* context) {
    if (context != nullptr && context->permissions_refused.load(std::memory_order_relaxed)) return;
    const std::optional<mode_t> created = mode_as_created(out);
    if (created && (*created & 07777) == (mode & 07777)) return;
    if (::fchmod(out, mode & 07777) == 0) return;
    if (!refuses_permission_bits(errno)) fail("cannot set the permission bits of the copy", dst);
    if (context != nullptr) context->permissions_refused.store(true, std::memory_order_relaxed);
}

// The bytes, then the permission bits and the times of the source.
void fill_copy(const OpenSource& source, int out, const std::filesystem::path& src, const std::filesystem::path& dst,
               CopyContext* context) {
    const CopiedFile file{src, dst, static_cast<std::uint64_t>(source.info.st_size), context};
    copy_bytes(source.fd.get(), out, file);
    copy_permission_bits(out, source.info.st_mode, dst, context);
    const struct timespec times[2] = {source.info.st_atim, source.info.st_mtim};
    if (::futimens(out, times) != 0) throw ValueError(TIMES_REFUSED_TEXT);
}

// The owner may always read and write the copy while it is made.
mode_t creation_mode(const OpenSource& source) { return (source.info.st_mode & 0777) | S_IRUSR | S_IWUSR; }

// An open of a folder with O_TMPFILE fails this way where its file system (FAT, network and
// FUSE file systems) or the kernel makes no nameless files; that holds for the whole run.
bool refuses_nameless_files(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// What names `dst` relative to `folder_fd`: the whole path for AT_FDCWD, else its last name.
std::filesystem::path name_in(int folder_fd, const std::filesystem::path& dst) {
    return folder_fd == AT_FDCWD ? dst : dst.filename();
}

}  // namespace

void copy_into_folder(int folder_fd, const std::filesystem::path& src, const std::filesystem::path& dst,
                      CopyContext* context) {
    const OpenSource source(src);
    const std::filesystem::path name = name_in(folder_fd, dst);
    FileDescriptor out(::openat(folder_fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creation_mode(source)));
    if (out.get() < 0) fail("cannot create the copy", dst);
    fill_copy(source, out.get(), src, dst, context);
    if (out.release_and_close() != 0) fail("cannot finish writing the copy", dst);
}

void copy_to_new_file(const std::filesystem::path& src, const std::filesystem::path& dst, CopyContext* context) {
    copy_into_folder(AT_FDCWD, src, dst, context);
}

// A file opened with O_TMPFILE has no name until linkat gives it one through its /proc
// link, so an interrupted copy leaves nothing behind and a whole one appears in one step.
// Against a temporary name and a rename it saves a fifth of the first copy of 20,000
// small files: the folder changes once per file instead of three times. A file system
// without nameless files refuses the open, once per run; a system without /proc refuses
// the link, and from then on every copy takes the named way.
bool copy_unnamed_into_folder(int folder_fd, const std::filesystem::path& src, const std::filesystem::path& dst,
                              CopyContext* context) {
#ifdef O_TMPFILE
    static std::atomic<bool> links_refused{false};
    if (links_refused.load(std::memory_order_relaxed)) return false;
    if (context != nullptr && context->nameless_refused.load(std::memory_order_relaxed)) return false;
    const std::filesystem::path folder = dst.parent_path().empty() ? "." : dst.parent_path();
    const char* opened = folder_fd == AT_FDCWD ? folder.c_str() : ".";
    FileDescriptor out(::openat(folder_fd, opened, O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (out.get() < 0) {
        if (context != nullptr && refuses_nameless_files(errno)) context->nameless_refused.store(true);
        return false;
    }
    const OpenSource source(src);
    fill_copy(source, out.get(), src, dst, context);
    const std::string link = "/proc/self/fd/" + std::to_string(out.get());
    if (::linkat(AT_FDCWD, link.c_str(), folder_fd, name_in(folder_fd, dst).c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return true;
    }
    if (errno == EEXIST) fail("cannot name the copy", dst);
    links_refused.store(errno == ENOENT || errno == EPERM || errno == EACCES || errno == EXDEV);
    return false;
#else
    (void)folder_fd;
    (void)src;
    (void)dst;
    (void)context;
    return false;
#endif
}

bool copy_to_new_file_unnamed_first(const std::filesystem::path& src, const std::filesystem::path& dst,
                                    CopyContext* context) {
    return copy_unnamed_into_folder(AT_FDCWD, src, dst, context);
}

// The same answers as std::filesystem::exists: ENOENT and ENOTDIR mean nothing is there.
PathLookup lookup_from_stat(int result, const struct stat& info, std::error_code& ec) {
    ec.clear();
    if (result != 0) {
        if (errno != ENOENT && errno != ENOTDIR) ec.assign(errno, std::generic_category());
        return {};
    }
    PathLookup found{true, std::nullopt};
    if (S_ISREG(info.st_mode)) {
        // Cut toward zero: a time before the epoch with a fraction rounds up to the next second.
        const bool fraction_before_epoch = info.st_mtim.tv_sec < 0 && info.st_mtim.tv_nsec > 0;
        found.stamp = FileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) + (fraction_before_epoch ? 1 : 0),
                                static_cast<std::uintmax_t>(info.st_size)};
    }
    return found;
}

// One stat per path: the copy pass asks "is it there" and "what are its time and size" of
// every backup copy; asked apart, the two questions cost the unchanged rerun of 20,000
// files six stat calls per file.
PathLookup look_up_path(const std::filesystem::path& path, std::error_code& ec) {
    struct stat info {};
    const int result = ::stat(path.c_str(), &info);
    return lookup_from_stat(result, info, ec);
}

struct FolderLookup::OpenFolder {
    std::string folder;
    int fd = -1;
};

FolderLookup::FolderLookup() : open_(std::make_unique<OpenFolder>()) {}

FolderLookup::~FolderLookup() {
    if (open_->fd >= 0) ::close(open_->fd);
}

// Stat relative to the folder's descriptor: the kernel walks one name, not the whole path
// (path lookups are the largest kernel cost of an unchanged rerun after the stat count).
// A folder that can't be opened is tried again for the next file, as it may be created
// in between.
PathLookup FolderLookup::look_up(const std::filesystem::path& folder, const std::string& name, std::error_code& ec) {
    struct stat info {};
    if (open_->fd < 0 || open_->folder != folder.native()) {
        if (open_->fd >= 0) ::close(open_->fd);
        open_->folder = folder.native();
        open_->fd = ::open(folder.c_str(), FOLDER_FLAGS);
        if (open_->fd < 0) return lookup_from_stat(-1, info, ec);
    }
    const int result = ::fstatat(open_->fd, name.c_str(), &info, 0);
    return lookup_from_stat(result, info, ec);
}

namespace {

EntryKind kind_of(int folder_fd, const struct dirent& entry) {
    struct stat info {};
    unsigned char type = entry.d_type;
    if (type == DT_UNKNOWN) {
        // Some file systems leave the type to a separate look.
        if (::fstatat(folder_fd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::file;
        type = S_ISDIR(info.st_mode) ? DT_DIR : S_ISLNK(info.st_mode) ? DT_LNK : DT_REG;
    }
    if (type == DT_DIR) return EntryKind::folder;
    if (type != DT_LNK) return EntryKind::file;
    const bool to_folder = ::fstatat(folder_fd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    return to_folder ? EntryKind::link_to_folder : EntryKind::file;
}

struct CloseListing {
    void operator()(DIR* listing) const { ::closedir(listing); }
};

bool is_dot_or_dot_dot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

constexpr int LISTING_FLAGS = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY;

// Lists the folder open as `opened` (taking it over); `held`, where given, keeps it open. The
// file types come with the listing itself (d_type), so files cost no stat here.
bool list_opened(int opened, const FolderEntryVisitor& visit, HeldFolder* held) {
    if (opened < 0) return false;
    const std::unique_ptr<DIR, CloseListing> listing(::fdopendir(opened));
    if (!listing) {
        ::close(opened);
        return false;
    }
    const int folder_fd = ::dirfd(listing.get());
    if (held != nullptr) held->fd = ::fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
    std::string name;
    while (const struct dirent* entry = ::readdir(listing.get())) {
        if (is_dot_or_dot_dot(entry->d_name)) continue;
        name.assign(entry->d_name);
        visit(name, kind_of(folder_fd, *entry));
    }
    return true;
}

}  // namespace

bool list_folder(const std::filesystem::path& folder, const FolderEntryVisitor& visit) {
    return list_opened(::open(folder.c_str(), LISTING_FLAGS), visit, nullptr);
}

HeldFolder::~HeldFolder() {
    if (fd >= 0) ::close(fd);
}

// A folder in a held one is opened without following a link: the walk only enters real folders.
bool list_folder(const std::filesystem::path& folder, const FolderEntryVisitor& visit, const HeldFolder& parent,
                 HeldFolder& held) {
    const int opened = parent.fd >= 0 && folder.has_filename()
                           ? ::openat(parent.fd, folder.filename().c_str(), LISTING_FLAGS | O_NOFOLLOW)
                           : ::open(folder.c_str(), LISTING_FLAGS);
    return list_opened(opened, visit, &held);
}

bool same_path_component(const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.native() == b.native();
}

void mark_hidden(const std::filesystem::path&) noexcept {}

}  // namespace tamsel::platform
