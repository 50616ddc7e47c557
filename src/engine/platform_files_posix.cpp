#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "engine/platform_files.h"

namespace tamsel::platform {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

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

void copy_bytes(int in, int out, const std::filesystem::path& src, const std::filesystem::path& dst) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            fail("cannot read the source file", src);
        }
        if (got == 0) return;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = ::write(out, buffer.data() + written, static_cast<size_t>(got - written));
            if (put < 0) {
                if (errno == EINTR) continue;
                fail("cannot write the copy", dst);
            }
            written += put;
        }
    }
}

}  // namespace

void copy_to_new_file(const std::filesystem::path& src, const std::filesystem::path& dst) {
    FileDescriptor in(::open(src.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) fail("cannot open the source file", src);
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) fail("cannot read the metadata of the source file", src);
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        fail("cannot copy a folder as a file", src);
    }

    FileDescriptor out(::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (out.get() < 0) fail("cannot create the copy", dst);
    copy_bytes(in.get(), out.get(), src, dst);

    if (::fchmod(out.get(), info.st_mode & 07777) != 0) fail("cannot set the permission bits of the copy", dst);
    const struct timespec times[2] = {info.st_atim, info.st_mtim};
    if (::futimens(out.get(), times) != 0) fail("cannot set the times of the copy", dst);
    if (out.release_and_close() != 0) fail("cannot finish writing the copy", dst);
}

bool same_path_component(const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.native() == b.native();
}

}  // namespace tamsel::platform
