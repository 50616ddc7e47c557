// SHA-1 of a file through Windows CNG, so the Windows build needs no crypto library.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/sha1_of_file.h"
#include "engine/windows_long_path.h"

namespace tamsel {

namespace {

// SHA-1 digests are 20 bytes, which is the length BCryptFinishHash is given and gives 40 hex
// digits once formatted.
constexpr ULONG SHA1_LENGTH = 20;

// Takes its code from GetLastError, so it must be called straight after the failing Windows call,
// before anything else can change that value.
[[noreturn]] void read_failed(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

// NTSTATUS values of zero and above count as success, and negative ones as errors.
bool succeeded(NTSTATUS status) { return status >= 0; }

// The algorithm provider and one hash object, released on every way out.
class Sha1 {
public:
    Sha1() {
        // When the provider opens but the hash can't be made, release closes the provider here,
        // because a throwing constructor runs no destructor.
        if (!succeeded(BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA1_ALGORITHM, nullptr, 0)) ||
            !succeeded(BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0))) {
            release();
            throw std::runtime_error("SHA-1 is not available");
        }
    }
    ~Sha1() { release(); }
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void add(const unsigned char* bytes, DWORD length) {
        if (!succeeded(BCryptHashData(hash_, const_cast<PUCHAR>(bytes), length, 0))) {
            throw std::runtime_error("SHA-1 failed");
        }
    }

    std::string lower_hex() {
        unsigned char digest[SHA1_LENGTH];
        if (!succeeded(BCryptFinishHash(hash_, digest, SHA1_LENGTH, 0))) throw std::runtime_error("SHA-1 failed");
        static constexpr char digits[] = "0123456789abcdef";
        std::string text;
        for (const unsigned char byte : digest) {
            // Each byte gives two digits, high nibble first, so byte 0xa5 becomes "a5".
            text.push_back(digits[byte >> 4]);
            text.push_back(digits[byte & 0x0f]);
        }
        return text;
    }

private:
    // Setting the handles to null after freeing them makes a second call do nothing.
    void release() {
        if (hash_ != nullptr) BCryptDestroyHash(hash_);
        if (algorithm_ != nullptr) BCryptCloseAlgorithmProvider(algorithm_, 0);
        hash_ = nullptr;
        algorithm_ = nullptr;
    }

    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
};

class ReadHandle {
public:
    // Opens for sequential reading through the extended-length form of the path, while other
    // processes may still read, write or delete the file.
    explicit ReadHandle(const std::filesystem::path& path)
        : handle_(CreateFileW(platform::extended_length_path(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
        // A throwing constructor runs no destructor, so an invalid handle is never passed to
        // CloseHandle.
        if (handle_ == INVALID_HANDLE_VALUE) read_failed("cannot open the file for its digest", path);
    }
    ~ReadHandle() { CloseHandle(handle_); }
    ReadHandle(const ReadHandle&) = delete;
    ReadHandle& operator=(const ReadHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::string sha1_of_file(const std::filesystem::path& path, std::size_t bufsize,
                         std::optional<std::uintmax_t> expected_size, const CopyContext* context) {
    const ReadHandle file(path);
    Sha1 sha1;
    // ReadFile takes a 32-bit length.
    std::vector<unsigned char> buffer(std::min<std::size_t>(bufsize == 0 ? 1 : bufsize, 1u << 30));
    BlockReporter reporter(context, expected_size.value_or(0));
    for (std::uintmax_t total = 0;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            read_failed("cannot read the file for its digest", path);
        }
        total += got;
        sha1.add(buffer.data(), got);
        // Reaching the end finishes the hash at once: with an expected size of 10 KiB, one 10 KiB
        // read of the 1 MiB asked ends the loop without a further zero-byte read.
        if (read_reached_end(got, buffer.size(), total, expected_size)) return sha1.lower_hex();
        // Called only after reads that did not end the file, with the running total rather than
        // the block size.
        reporter.add(total);
    }
}

}  // namespace tamsel
