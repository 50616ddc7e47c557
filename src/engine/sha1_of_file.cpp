/*
 * Computes a file's SHA-1 through OpenSSL's EVP interface: the file is opened read-only and read
 * in blocks into a per-thread buffer, and each block is fed to a per-thread digest context. The
 * end is decided by read_reached_end, and the running total goes to the BlockReporter after every
 * block but the last. Because the buffer and context belong to the thread, each thread hashes one
 * file at a time.
 */
#include <fcntl.h>
#include <unistd.h>
#include <openssl/evp.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/sha1_of_file.h"

namespace tamsel {

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

[[noreturn]] void read_failed(const char* what, const std::filesystem::path& path) {
    // errno was cleared before the open, so a failure that left it at 0 is reported as EIO rather
    // than as a code that reads like success.
    const int code = errno != 0 ? errno : EIO;
    throw std::filesystem::filesystem_error(what, path, std::error_code(code, std::generic_category()));
}

std::string lower_hex(const unsigned char* bytes, unsigned int length) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0f]);
    }
    return text;
}

// One uninitialised read buffer per thread, kept between files: a fresh zeroed 1 MiB per
// digest costs more than hashing a 16 KiB file.
char* read_buffer(std::size_t bytes) {
    thread_local std::unique_ptr<char[]> buffer;
    thread_local std::size_t capacity = 0;
    // The buffer only grows: after a 1 MiB request, a later 16 KiB request reuses it without a new
    // allocation.
    if (capacity < bytes) {
        buffer.reset(new char[bytes]);
        capacity = bytes;
    }
    return buffer.get();
}

// The SHA-1 implementation is looked up once and each thread keeps its context: looking it
// up for every digest would be a tenth of the hashing work on files of a few KiB.
EVP_MD_CTX* digest_context() {
    using Algorithm = std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>;
    // A static local is initialised once even with many threads; a failed fetch leaves it null,
    // and every later call throws.
    static const Algorithm sha1(EVP_MD_fetch(nullptr, "SHA1", nullptr), &EVP_MD_free);
    thread_local const DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Init runs on every call, so a context left mid-digest by an earlier read failure starts
    // clean for the next file.
    if (!sha1 || !context || EVP_DigestInit_ex(context.get(), sha1.get(), nullptr) != 1) {
        throw std::runtime_error("SHA-1 is not available");
    }
    return context.get();
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadOnlyFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::string sha1_of_file(const std::filesystem::path& path, std::size_t bufsize,
                         std::optional<std::uintmax_t> expected_size, const CopyContext* copy_context) {
    // Cleared so that read_failed can tell whether the failing call set errno.
    errno = 0;
    const ReadOnlyFile in(path);
    if (in.get() < 0) read_failed("cannot open the file for its digest", path);

    EVP_MD_CTX* const context = digest_context();
    const std::size_t block = bufsize == 0 ? 1 : bufsize;
    char* const buffer = read_buffer(block);
    BlockReporter reporter(copy_context, expected_size.value_or(0));
    for (std::uintmax_t total = 0;;) {
        const ssize_t got = ::read(in.get(), buffer, block);
        if (got < 0) {
            // A read interrupted by a signal is simply tried again; the total is unchanged.
            if (errno == EINTR) continue;
            read_failed("cannot read the file for its digest", path);
        }
        total += static_cast<std::uintmax_t>(got);
        EVP_DigestUpdate(context, buffer, static_cast<std::size_t>(got));
        if (read_reached_end(static_cast<std::size_t>(got), block, total, expected_size)) break;
        reporter.add(total);
    }

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, digest, &length);
    return lower_hex(digest, length);
}

}  // namespace tamsel
