#include <openssl/evp.h>

#include <cerrno>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/file_helpers.h"

namespace tamsel {

namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

std::filesystem::filesystem_error read_error(const char* what, const std::filesystem::path& path) {
    const int code = errno != 0 ? errno : EIO;
    return std::filesystem::filesystem_error(what, path, std::error_code(code, std::generic_category()));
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

}  // namespace

std::string sha1_of_file(const std::filesystem::path& path, std::size_t bufsize) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw read_error("cannot open the file for its digest", path);

    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1) {
        throw std::runtime_error("SHA-1 is not available");
    }
    std::vector<char> buffer(bufsize == 0 ? 1 : bufsize);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = in.gcount();
        if (got > 0) EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got));
    }
    if (in.bad()) throw read_error("cannot read the file for its digest", path);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return lower_hex(digest, length);
}

}  // namespace tamsel
